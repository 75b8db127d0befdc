// Numbers in the fixed formats of the C library's printf, without its format
// parser: append_fixed writes what "%W.Plf" writes, append_integer what
// "%Wld" writes (W = 0: "%ld"), byte for byte in the C locale under the
// default rounding mode, which this program never changes.
//
// Like glibc's printf, both convert the exact binary value and break exact
// ties to the even digit: values below 2^52 and 10^18 / 10^precision by
// integer arithmetic on the value's bits, larger ones by std::to_chars. The padding is
// the printf rule: right-justified with spaces to at least W characters, a
// wider text is never cut. Not-a-number and infinity are spelt as glibc
// spells them: "nan", "-nan", "inf", "-inf", padded the same way.
#pragma once

#include <cstddef>

namespace varnoke::dialogue {

// The widths and precisions these functions take.
inline constexpr int FIXED_WIDTH_MAX = 32;
inline constexpr int FIXED_PRECISION_MAX = 9;

// Room that one call may need: the sign, the 309 integer digits of the
// largest double, the point and FIXED_PRECISION_MAX decimals (wider than any
// padded text of at most FIXED_WIDTH_MAX characters).
inline constexpr std::size_t FIXED_TEXT_MAX = 1 + 309 + 1 + FIXED_PRECISION_MAX;

// Writes value as "%<width>.<precision>lf" does at out, which must have room
// for FIXED_TEXT_MAX characters (all of which it may use), and returns the
// end of the text (no terminating NUL). 0 <= width <= FIXED_WIDTH_MAX, 0 <= precision <=
// FIXED_PRECISION_MAX.
char* append_fixed(char* out, double value, int width, int precision);

// Writes value as "%<width>ld" does at out, which must have room for
// max(width, 20) characters, and returns the end of what was written.
// 0 <= width <= FIXED_WIDTH_MAX.
char* append_integer(char* out, long value, int width);

}  // namespace varnoke::dialogue
