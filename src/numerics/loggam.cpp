// LOGGAM: ln Gamma(x) for x > 0 by the six-term Lanczos series with g = 5,
//   ln Gamma(x) ~ (x - 0.5) ln(x + 4.5) - (x + 4.5)
//                 + ln(2.50662827465 (1 + c1/x + ... + c6/(x + 5))).
// The absolute error stays near 2e-10 for x >= 1. Every argument goes through
// the series, whole numbers included (LOGGAM(1) is about -3.4e-11, not 0), and
// there is no reflection below 1. The argument is not tested.
#include "numerics/loggam.hpp"

#include <cmath>

namespace varnoke {

namespace {
// Close to sqrt(2 pi), but not equal to it in the twelfth digit; the series
// coefficients were fitted with this value.
constexpr double SQRT_TWO_PI = 2.50662827465;
constexpr double SHIFT = 5.5;
constexpr double HALF = 0.5;
}  // namespace

double LOGGAM(double x) {
    double y = x - 1.0;
    const double t = y + SHIFT;
    const double w = t - (y + HALF) * std::log(t);
    double s = 1.0;
    for (const double c : LOGGAM_COEFFS) {
        y = y + 1.0;
        s = s + c / y;
    }
    return std::log(SQRT_TWO_PI * s) - w;
}

}  // namespace varnoke
