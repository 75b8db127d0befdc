// In-memory streams for the tests: bytes to read from (a console, a batch
// file) and text to read back from what the code under test wrote.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace varnoke::testing {

// A read stream over fixed bytes (NUL bytes included).
class InputBytes {
public:
    explicit InputBytes(std::string bytes) : bytes_(std::move(bytes)) {
        // A memory stream of no bytes is refused on some C libraries; an
        // empty input is one byte already read.
        if (bytes_.empty()) {
            bytes_ = " ";
            stream_ = fmemopen(bytes_.data(), bytes_.size(), "r");
            std::fgetc(stream_);
        } else {
            stream_ = fmemopen(bytes_.data(), bytes_.size(), "r");
        }
    }
    ~InputBytes() { std::fclose(stream_); }
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;
    std::FILE* stream() const { return stream_; }

private:
    std::string bytes_;
    std::FILE* stream_ = nullptr;
};

// A write stream whose text so far can be read back; text() shows only what
// has been flushed to it.
class OutputText {
public:
    OutputText() : stream_(open_memstream(&buffer_, &size_)) {}
    ~OutputText() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    OutputText(const OutputText&) = delete;
    OutputText& operator=(const OutputText&) = delete;
    std::FILE* stream() const { return stream_; }
    std::string flushed_text() const {
        return buffer_ == nullptr ? std::string() : std::string(buffer_, size_);
    }
    std::string text() {
        std::fflush(stream_);
        return flushed_text();
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_ = nullptr;
};

}  // namespace varnoke::testing
