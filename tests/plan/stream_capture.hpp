// A temporary file to hand to code that writes to a std::FILE*, read back as
// text.
#pragma once

#include <cstdio>
#include <string>

namespace varnoke::plan::testing {

class StreamCapture {
 public:
  StreamCapture() : stream_(std::tmpfile()) {}
  ~StreamCapture() { std::fclose(stream_); }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::FILE* stream() const { return stream_; }

  std::string text() const {
    std::fflush(stream_);
    std::rewind(stream_);
    std::string out;
    for (int c; (c = std::fgetc(stream_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  std::FILE* stream_;
};

}  // namespace varnoke::plan::testing
