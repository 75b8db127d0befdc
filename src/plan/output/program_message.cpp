#include "plan/output/program_message.hpp"

#include <cstdarg>
#include <vector>

namespace varnoke::plan {

std::string terminal_text(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return shown;
}

void print_message(std::FILE* err, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::vector<char> message(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size(), format, again);
    va_end(again);
    const std::string shown =
        terminal_text(std::string_view(message.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
    std::fprintf(err, "%s: %s\n", PROGRAM_NAME, shown.c_str());
}

}  // namespace varnoke::plan
