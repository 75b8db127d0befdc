#include "numerics/fixed_effort/betacf.hpp"

namespace varnoke::fixed_effort {

ContinuedFraction::ContinuedFraction(double a, double b)
    : a_(a),
      b_(b),
      a_plus_b_(a + b),
      a_plus_1_(a + 1.0),
      a_minus_1_(a - 1.0),
      set_up_ratio_(a_plus_b_ / a_plus_1_) {}

// The factors in the order and grouping of the textbook recurrence, without
// its final multiplication by x.
void ContinuedFraction::extend_to(int iteration) {
    for (; known_ < iteration; ++known_) {
        const double m = static_cast<double>(known_ + 1);
        const double two_m = 2.0 * m;
        const auto k = static_cast<std::size_t>(known_);
        even_factor_[k] = ((b_ - m) / ((two_m + a_) * (two_m + a_minus_1_))) * m;
        odd_factor_[k] = ((m + a_plus_b_) / ((two_m + a_plus_1_) * (two_m + a_))) * (m + a_);
    }
}

BetacfResult BETACF(double a, double b, double x) {
    return ContinuedFraction(a, b)(x);
}

}  // namespace varnoke::fixed_effort
