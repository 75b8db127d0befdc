#include "dialogue/output_sink.hpp"

#include <unistd.h>

#include <cerrno>

namespace varnoke::dialogue {

OutputSink::OutputSink(int descriptor, std::size_t capacity)
    : descriptor_(descriptor),
      buffer_(new char[capacity]),
      end_(buffer_.get()),
      limit_(buffer_.get() + capacity) {}

OutputSink::OutputSink(std::FILE* stream, std::size_t capacity)
    : stream_(stream), buffer_(new char[capacity]), end_(buffer_.get()), limit_(buffer_.get() + capacity) {}

OutputSink::~OutputSink() {
    if (!closed_) flush();
}

void OutputSink::write_long(std::string_view text) {
    drain();
    if (text.size() >= static_cast<std::size_t>(limit_ - end_)) {
        send(text.data(), text.size());  // past the buffer: no copy
    } else {
        std::char_traits<char>::copy(end_, text.data(), text.size());
        end_ += text.size();
    }
}

void OutputSink::drain() {
    send(buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get()));
    end_ = buffer_.get();
}

void OutputSink::send(const char* data, std::size_t size) {
    if (error_ != 0 || closed_) return;  // after a failure the output goes nowhere
    if (stream_ != nullptr) {
        errno = 0;
        if (size > 0 && std::fwrite(data, 1, size, stream_) != size) error_ = errno != 0 ? errno : EIO;
        return;
    }
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return;
        }
        // Nothing written without an error: a device with no room left.
        if (written == 0) {
            error_ = ENOSPC;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool OutputSink::flush() {
    drain();
    if (stream_ != nullptr && error_ == 0 && !closed_) {
        errno = 0;
        if (std::fflush(stream_) != 0) error_ = errno != 0 ? errno : EIO;
    }
    return error_ == 0;
}

bool OutputSink::close() {
    if (closed_) return error_ == 0;
    flush();
    closed_ = true;
    if (stream_ == nullptr) {
        // Linux releases the descriptor even when close reports an error, so
        // it is never retried; the error still means lost output (NFS, EIO).
        if (::close(descriptor_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
    }
    return error_ == 0;
}

}  // namespace varnoke::dialogue
