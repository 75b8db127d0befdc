#include "dialogue/plan_answers.hpp"

#include "numerics/yield_range.hpp"

namespace varnoke {

std::int32_t sample_size_in_range(std::int32_t n) {
    return n < 1 ? 1 : n;
}

std::int32_t accept_number_in_range(std::int32_t ac, std::int32_t n) {
    // n >= 1, so n - 1 cannot overflow; the upper bound comes first.
    if (ac > n - 1) ac = n - 1;
    if (ac < 0) ac = 0;
    return ac;
}

bool yield_fraction_into_range(double& yield_fraction) {
    // Strict comparisons: the limits themselves stay, without a warning.
    if (yield_fraction > HIGHEST_YIELD_FRACTION) yield_fraction = HIGHEST_YIELD_FRACTION;
    if (yield_fraction < LOWEST_YIELD_FRACTION) {
        yield_fraction = LOWEST_YIELD_FRACTION;
        return true;
    }
    return false;
}

}  // namespace varnoke
