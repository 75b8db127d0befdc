#include "dialogue/console.hpp"

#include <cstdarg>
#include <memory>

namespace varnoke::dialogue {

void Console::printf(const char* format, ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        write(std::string_view(text, static_cast<std::size_t>(length)));
    } else if (length >= 0) {
        const auto size = static_cast<std::size_t>(length) + 1;
        const std::unique_ptr<char[]> long_text(new char[size]);
        std::vsnprintf(long_text.get(), size, format, again);
        write(std::string_view(long_text.get(), size - 1));
    }
    va_end(again);
}

bool read_console_line(Console& console) {
    constexpr std::size_t kept = CONSOLE_LINE_MAX;
    console.flush();
    std::size_t length = 0;
    int c = std::getc(console.in);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (length < kept) console.line[length++] = static_cast<char>(c);
        c = std::getc(console.in);
    }
    console.line[length] = '\0';
    return true;
}

}  // namespace varnoke::dialogue
