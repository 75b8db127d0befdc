// The yield fractions 1 - alpha that the levels are asked for: the range
// that answers are brought into and the default of a first plan.
#pragma once

namespace varnoke::fixed_effort {

inline constexpr double LOWEST_YIELD_FRACTION = 0.75;
inline constexpr double HIGHEST_YIELD_FRACTION = 0.99;
inline constexpr double DEFAULT_YIELD_FRACTION = 0.95;

}  // namespace varnoke::fixed_effort
