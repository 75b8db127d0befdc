#include "dialogue/console.hpp"

#include <cerrno>
#include <cstdarg>

namespace varnoke {

void Console::printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(out, format, arguments);
    va_end(arguments);
    if (written < 0) note_write_error();
}

void Console::note_write_error() {
    if (write_error == 0) write_error = errno != 0 ? errno : EIO;
}

void Console::show_messages(const NumericsStatus& status) {
    for_each_message(status, [this](const char* text) { print(text); });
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

}  // namespace varnoke
