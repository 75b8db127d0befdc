// Standard output as the companion command writes it: every write is checked,
// and the first failure is kept with its reason, so that a full disk, a closed
// descriptor or a broken pipe ends the run with a message instead of a
// success. After a failure nothing more is written.
#pragma once

#include <cstdio>
#include <string_view>

namespace varnoke::plan {

class TextOutput {
public:
    explicit TextOutput(std::FILE* stream) : stream_(stream) {}
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    void put(std::string_view text);
    void put(char c);
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

    // Flushes; true when everything written so far has reached the stream.
    bool finish();
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // errno of the first failure, 0 if none

private:
    void fail();
    std::FILE* stream_;
    int error_ = 0;
};

}  // namespace varnoke::plan
