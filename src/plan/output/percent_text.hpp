// Percentages in the text output, with as many decimals as their size needs:
// three at least, and enough for four significant digits (12.061, 0.007640,
// 0.0001250), less the zeros that end those digits when the value is round (0.500), so that small
// levels and fine grids never show as 0.000.
#pragma once

#include <string>

namespace varnoke::plan {

// The rule, which the classroom page follows too (it reads these from the API).
inline constexpr int PERCENT_LEAST_DECIMALS = 3;
inline constexpr int PERCENT_SIGNIFICANT_DIGITS = 4;
inline constexpr int PERCENT_MOST_DECIMALS = 17;
// The relative distance within which a value counts as its text: a round value.
inline constexpr double PERCENT_ROUND_VALUE = 1e-12;

std::string percent_text(double percent);

// The decimals percent_text() uses for `percent`; a column of values is
// printed with the most that any of them needs (percent_text(p, decimals)).
int percent_decimals(double percent);
std::string percent_text(double percent, int decimals);

}  // namespace varnoke::plan
