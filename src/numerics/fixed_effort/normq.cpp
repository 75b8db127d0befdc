#include "numerics/fixed_effort/normq.hpp"

#include <cmath>

namespace varnoke::fixed_effort {

namespace {
constexpr double C0 = 2.515517;
constexpr double C1 = 0.802853;
constexpr double C2 = 0.010328;
constexpr double D1 = 1.432788;
constexpr double D2 = 0.189269;
constexpr double D3 = 0.001308;
}  // namespace

double NORMQ(double p) {
    // At 0.5 the formula would give about 1e-7; the median is exactly 0.
    if (!(p > 0.0)) return 0.0;
    if (p == 0.5) return 0.0;
    if (!(p < 1.0)) return 0.0;
    const double q = p <= 0.5 ? p : 1.0 - p;
    const double t = std::sqrt(-2.0 * std::log(q));
    const double numerator = (C2 * t + C1) * t + C0;
    const double denominator = ((D3 * t + D2) * t + D1) * t + 1.0;
    const double upper = t - numerator / denominator;
    return p <= 0.5 ? -upper : upper;
}

}  // namespace varnoke::fixed_effort
