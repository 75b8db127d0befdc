// An output stream of the program: one large buffer in front of a file
// descriptor (or, in the tests, a stdio stream), written out in big chunks.
//
// Writing never fails at the call: the first failure of the destination is
// remembered with its errno, everything after it is dropped, and the caller
// asks at the end (or whenever it likes) whether all of it arrived. A write
// interrupted by a signal is resumed, a short write continued where it
// stopped. A pipe whose reader has gone fails with EPIPE when the process
// ignores SIGPIPE; otherwise the signal ends the process, as with stdio.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace varnoke::dialogue {

class OutputSink {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = std::size_t{64} * 1024;

    // Writes to the descriptor with write(2); the descriptor stays open
    // unless close() is called.
    explicit OutputSink(int descriptor, std::size_t capacity = DEFAULT_CAPACITY);
    // Writes to the stream with fwrite and fflush; for the tests' memory
    // streams. The stream stays open.
    explicit OutputSink(std::FILE* stream, std::size_t capacity = DEFAULT_CAPACITY);
    // Writes out what is left (a destination that was not closed).
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    void write(std::string_view text) {
        if (text.size() <= static_cast<std::size_t>(limit_ - end_)) {
            std::char_traits<char>::copy(end_, text.data(), text.size());
            end_ += text.size();
        } else {
            write_long(text);
        }
    }
    void put(char c) {
        if (end_ == limit_) drain();
        *end_++ = c;
    }

    // Room for `size` characters (at most the capacity) to format into at
    // the end of the buffer; commit(end) keeps what was written up to end.
    char* reserve(std::size_t size) {
        if (size > static_cast<std::size_t>(limit_ - end_)) drain();
        return end_;
    }
    void commit(char* end) { end_ = end; }

    // Writes out everything buffered; true when all output so far arrived.
    bool flush();
    // Flushes and, for a descriptor, closes it; true when all output arrived
    // and the descriptor closed without an error.
    bool close();

    bool failed() const { return error_ != 0; }
    // The errno of the first failure, 0 when there was none.
    int error() const { return error_; }

private:
    void write_long(std::string_view text);
    void drain();  // writes out the buffer and empties it
    void send(const char* data, std::size_t size);

    int descriptor_ = -1;
    std::FILE* stream_ = nullptr;
    bool closed_ = false;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
    char* end_ = nullptr;    // end of the buffered text
    char* limit_ = nullptr;  // end of the buffer
};

}  // namespace varnoke::dialogue
