#include "dialogue/fixed_format.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace varnoke {

namespace {

// Copies the text [first, last) to out after the spaces that bring it to
// width, and returns the end.
char* pad_and_copy(char* out, const char* first, const char* last, int width) {
    const auto length = static_cast<std::size_t>(last - first);
    const auto wanted = static_cast<std::size_t>(width);
    if (length < wanted) {
        std::memset(out, ' ', wanted - length);
        out += wanted - length;
    }
    std::memcpy(out, first, length);
    return out + length;
}

// What glibc prints for a value without digits; to_chars spells these its
// own way on some libraries, so they are not left to it.
const char* non_finite_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

}  // namespace

char* append_fixed(char* out, double value, int width, int precision) {
    if (!std::isfinite(value)) {
        const char* text = non_finite_text(value);
        return pad_and_copy(out, text, text + std::strlen(text), width);
    }
    char digits[FIXED_TEXT_MAX];
    // Cannot fail: the buffer holds the longest fixed text of a double.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    return pad_and_copy(out, digits, result.ptr, width);
}

char* append_integer(char* out, long value, int width) {
    char digits[24];  // 19 digits of 2^63 and the sign
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return pad_and_copy(out, digits, result.ptr, width);
}

}  // namespace varnoke
