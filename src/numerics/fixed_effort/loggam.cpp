#include "numerics/fixed_effort/loggam.hpp"

#include <cmath>

namespace varnoke::fixed_effort {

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

}  // namespace varnoke::fixed_effort
