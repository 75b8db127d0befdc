#include "plan/output/text_output.hpp"

#include <cerrno>
#include <cstdarg>

namespace varnoke::plan {

void TextOutput::fail() {
    // Some streams fail without setting errno; EIO is what is left to say.
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void TextOutput::put(std::string_view text) {
    if (failed() || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail();
}

void TextOutput::put(char c) {
    if (failed()) return;
    errno = 0;
    if (std::fputc(c, stream_) == EOF) fail();
}

void TextOutput::print(const char* format, ...) {
    if (failed()) return;
    errno = 0;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stream_, format, arguments);
    va_end(arguments);
    if (written < 0) fail();
}

bool TextOutput::finish() {
    if (failed()) return false;
    errno = 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail();
    return !failed();
}

}  // namespace varnoke::plan
