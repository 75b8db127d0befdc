// The standard normal tails and quantiles that the variables plans are
// written in, on Boost.Math's erfc and erfc_inv under the library's policy
// (so that the tails keep their relative accuracy far out: P(Z > 37) is
// 5.7e-300, not 0).
#pragma once

#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/policy.hpp"

namespace varnoke::exact::detail {

inline constexpr double INFINITE = std::numeric_limits<double>::infinity();
inline constexpr double SQRT2 = 1.4142135623730950488;

// P(Z > x): 0 at +infinity, 1 at -infinity.
inline double upper_tail(double x) {
    if (std::isnan(x)) return x;
    if (x == INFINITE) return 0.0;
    if (x == -INFINITE) return 1.0;
    return 0.5 * boost::math::erfc(x / SQRT2, policy());
}

// P(Z < x).
inline double lower_tail(double x) {
    return upper_tail(-x);
}

// The z with P(Z > z) = p, for 0 <= p <= 1: +infinity at 0, -infinity at 1.
// Above 0.5 it is written through 1 - p, which is exact there, so that
// fractions near 1 keep their digits.
inline double upper_quantile(double p) {
    if (!(p >= 0.0 && p <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (p == 0.0) return INFINITE;
    if (p == 1.0) return -INFINITE;
    if (p > 0.5) return -upper_quantile(1.0 - p);
    return SQRT2 * boost::math::erfc_inv(2.0 * p, policy());
}

// The standard normal density.
inline double normal_density(double x) {
    constexpr double INV_SQRT_2PI = 0.39894228040143267794;
    return INV_SQRT_2PI * std::exp(-0.5 * x * x);
}

}  // namespace varnoke::exact::detail
