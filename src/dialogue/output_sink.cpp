#include "dialogue/output_sink.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace varnoke {

OutputSink::OutputSink(int descriptor, std::size_t capacity)
    : descriptor_(descriptor), capacity_(capacity), buffer_(new char[capacity]), end_(buffer_.get()),
      limit_(buffer_.get() + capacity) {}

OutputSink::OutputSink(std::FILE* stream, std::size_t capacity)
    : stream_(stream), capacity_(capacity), buffer_(new char[capacity]), end_(buffer_.get()),
      limit_(buffer_.get() + capacity) {}

OutputSink::~OutputSink() {
    if (background_) stop_background();
    if (!closed_) flush();
}

void OutputSink::write_long(std::string_view text) {
    if (background_) {
        // Through the buffers, so that the text stays behind what the
        // writer has not written yet.
        while (!text.empty()) {
            if (end_ == limit_) drain();
            const std::size_t part = std::min(text.size(), static_cast<std::size_t>(limit_ - end_));
            std::char_traits<char>::copy(end_, text.data(), part);
            end_ += part;
            text.remove_prefix(part);
        }
        return;
    }
    drain();
    if (text.size() >= static_cast<std::size_t>(limit_ - end_)) {
        send(text.data(), text.size());  // past the buffer: no copy
    } else {
        std::char_traits<char>::copy(end_, text.data(), text.size());
        end_ += text.size();
    }
}

void OutputSink::drain() {
    const auto size = static_cast<std::size_t>(end_ - buffer_.get());
    if (!background_) {
        send(buffer_.get(), size);
        end_ = buffer_.get();
        return;
    }
    if (size == 0) return;
    Background& background = *background_;
    {
        std::unique_lock lock(background.mutex);
        wait_until_written(lock);
        std::swap(buffer_, background.spare);
        background.pending = size;
        background.busy = true;
    }
    background.changed.notify_all();
    end_ = buffer_.get();
    limit_ = buffer_.get() + capacity_;
}

void OutputSink::note_error(int error) {
    error_.store(error, std::memory_order_release);
}

void OutputSink::send(const char* data, std::size_t size) {
    if (error() != 0 || closed_) return;  // after a failure the output goes nowhere
    if (stream_ != nullptr) {
        errno = 0;
        if (size > 0 && std::fwrite(data, 1, size, stream_) != size) note_error(errno != 0 ? errno : EIO);
        return;
    }
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            note_error(errno);
            return;
        }
        // Nothing written without an error: a device with no room left.
        if (written == 0) {
            note_error(ENOSPC);
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputSink::wait_until_written(std::unique_lock<std::mutex>& lock) {
    background_->changed.wait(lock, [this] { return !background_->busy; });
}

void OutputSink::run_background() {
    Background& background = *background_;
    std::unique_lock lock(background.mutex);
    for (;;) {
        background.changed.wait(lock, [&] { return background.busy || background.stopping; });
        if (!background.busy) return;
        const char* const data = background.spare.get();
        const std::size_t size = background.pending;
        lock.unlock();
        send(data, size);
        lock.lock();
        background.busy = false;
        background.changed.notify_all();
    }
}

void OutputSink::start_background() {
    if (background_ || closed_) return;
    drain();
    background_ = std::make_unique<Background>();
    // Larger buffers than for a dialogue: each hand-over wakes the writer.
    if (capacity_ < BACKGROUND_CAPACITY) {
        capacity_ = BACKGROUND_CAPACITY;
        buffer_.reset(new char[capacity_]);
        end_ = buffer_.get();
        limit_ = buffer_.get() + capacity_;
    }
    background_->spare.reset(new char[capacity_]);
    background_->thread = std::thread([this] { run_background(); });
}

void OutputSink::stop_background() {
    if (!background_) return;
    drain();
    {
        std::unique_lock lock(background_->mutex);
        wait_until_written(lock);
        background_->stopping = true;
    }
    background_->changed.notify_all();
    background_->thread.join();
    background_.reset();
}

bool OutputSink::flush() {
    drain();
    if (background_) {
        std::unique_lock lock(background_->mutex);
        wait_until_written(lock);
    }
    if (stream_ != nullptr && error() == 0 && !closed_) {
        errno = 0;
        if (std::fflush(stream_) != 0) note_error(errno != 0 ? errno : EIO);
    }
    return error() == 0;
}

bool OutputSink::close() {
    if (closed_) return error() == 0;
    stop_background();
    flush();
    closed_ = true;
    if (stream_ == nullptr) {
        // Linux releases the descriptor even when close reports an error, so
        // it is never retried; the error still means lost output (NFS, EIO).
        if (::close(descriptor_) != 0 && error() == 0 && errno != EINTR) note_error(errno);
    }
    return error() == 0;
}

}  // namespace varnoke
