#include "numerics/quality_levels.hpp"

#include <cmath>

#include "numerics/betinv.hpp"

namespace varnoke {

namespace {

// The shape arguments are formed in 32-bit arithmetic (no overflow: 1 <= ac + 1 <= n)
// and only then converted.
double as_shape(std::int32_t count) {
    return static_cast<double>(count);
}

// alpha^(1/n) as the exponential of the logarithm divided by n.
double nth_root(double alpha, std::int32_t n) {
    return std::exp(std::log(alpha) / as_shape(n));
}

}  // namespace

double AQL(std::int32_t n, std::int32_t ac, double yield_fraction, std::FILE* messages) {
    const std::int32_t rj = ac + 1;
    if (rj == n) {
        const double alpha = 1.0 - yield_fraction;
        return 100.0 * nth_root(alpha, n);
    }
    return 100.0 * (1.0 - BETINV(yield_fraction, as_shape(n - rj + 1), as_shape(rj), messages));
}

double IQL(std::int32_t n, std::int32_t ac, std::FILE* messages) {
    const std::int32_t rj = ac + 1;
    if (rj == n) {
        return 100.0 * nth_root(0.5, n);
    }
    return 100.0 * (1.0 - BETINV(0.5, as_shape(n - rj + 1), as_shape(rj), messages));
}

double UQL(std::int32_t n, std::int32_t ac, double yield_fraction, std::FILE* messages) {
    if (ac == 0) {
        const double alpha = 1.0 - yield_fraction;
        return 100.0 * (1.0 - nth_root(alpha, n));
    }
    return 100.0 * BETINV(yield_fraction, as_shape(ac + 1), as_shape(n - ac), messages);
}

}  // namespace varnoke
