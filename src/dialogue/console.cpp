#include "dialogue/console.hpp"

#include <cstdarg>

namespace varnoke {

void Console::printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(out, format, arguments);
    va_end(arguments);
}

void Console::show_messages(const NumericsStatus& status) {
    for_each_message(status, [this](const char* text) { print(text); });
}

bool read_console_line(Console& console) {
    constexpr std::size_t kept = CONSOLE_LINE_MAX;
    std::fflush(console.out);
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

}  // namespace varnoke
