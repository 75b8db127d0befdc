#include "dialogue/fixed_format.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace varnoke::dialogue {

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

constexpr std::uint64_t POWERS_OF_TEN[FIXED_PRECISION_MAX + 1] = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// Scaled values from here on would not fit the digits below.
constexpr std::uint64_t SCALED_LIMIT = 1'000'000'000'000'000'000;

// The magnitude of a finite value times 10^precision, rounded as printf
// rounds: the exact binary value, ties to even. A double is m * 2^-s with an
// integer m < 2^53; m * 10^precision < 2^83 is exact in 128 bits, and its
// low s bits against 2^(s - 1) decide the rounding. False for values of
// 2^52 and more, or whose scaled value reaches SCALED_LIMIT: to_chars takes
// those.
bool scaled_and_rounded(double value, int precision, std::uint64_t& scaled) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased_exponent != 0) mantissa |= std::uint64_t{1} << 52;
    const int shift = 1075 - (biased_exponent != 0 ? biased_exponent : 1);
    if (shift <= 0) return false;
    if (shift >= 128) {  // below 2^-75: the scaled value is under 2^-45
        scaled = 0;
        return true;
    }
    __extension__ using u128 = unsigned __int128;
    const u128 product = static_cast<u128>(mantissa) * POWERS_OF_TEN[precision];
    const u128 whole = product >> shift;
    const u128 rest = product & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    u128 rounded = whole;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++rounded;
    if (rounded >= SCALED_LIMIT) return false;
    scaled = static_cast<std::uint64_t>(rounded);
    return true;
}

// Writes the sign, the integer digits, the point and `precision` decimals of
// scaled / 10^precision, and returns the end.
char* write_scaled(char* out, bool negative, std::uint64_t scaled, int precision) {
    if (negative) *out++ = '-';
    const std::uint64_t scale = POWERS_OF_TEN[precision];
    out = std::to_chars(out, out + 20, scaled / scale).ptr;
    if (precision == 0) return out;
    *out++ = '.';
    std::uint64_t decimals = scaled % scale;
    for (int i = precision; i > 0; --i) {
        out[i - 1] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return out + precision;
}

// pad_and_copy for a text of at most SHORT_TEXT characters in a buffer of
// at least that size, into an output with room for FIXED_TEXT_MAX: blocks of
// a size known when compiled, which cost less than copies of the text's own
// length. What is written past the returned end does not count.
constexpr std::size_t SHORT_TEXT = 32;
static_assert(2 * SHORT_TEXT <= FIXED_TEXT_MAX && FIXED_WIDTH_MAX <= static_cast<int>(SHORT_TEXT));

char* pad_and_copy_short(char* out, const char* first, const char* last, int width) {
    const auto length = static_cast<std::size_t>(last - first);
    const auto wanted = static_cast<std::size_t>(width);
    const std::size_t padding = length < wanted ? wanted - length : 0;
    std::memset(out, ' ', SHORT_TEXT);
    std::memcpy(out + padding, first, SHORT_TEXT);
    return out + padding + length;
}

}  // namespace

char* append_fixed(char* out, double value, int width, int precision) {
    if (!std::isfinite(value)) {
        const char* text = non_finite_text(value);
        return pad_and_copy(out, text, text + std::strlen(text), width);
    }
    char digits[FIXED_TEXT_MAX];
    std::uint64_t scaled = 0;
    if (scaled_and_rounded(value, precision, scaled)) {
        const char* end = write_scaled(digits, std::signbit(value), scaled, precision);
        if (end - digits <= static_cast<std::ptrdiff_t>(SHORT_TEXT))
            return pad_and_copy_short(out, digits, end, width);
        return pad_and_copy(out, digits, end, width);
    }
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

}  // namespace varnoke::dialogue
