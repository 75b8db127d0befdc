// A memory stream to pass as the numerics' message stream, read back as text.
#pragma once

#include <stdio.h>

#include <cstdlib>
#include <string>

namespace varnoke::testing {

class MessageCapture {
 public:
  MessageCapture() : stream_(open_memstream(&buffer_, &size_)) {}
  ~MessageCapture() {
    std::fclose(stream_);
    std::free(buffer_);
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

}  // namespace varnoke::testing
