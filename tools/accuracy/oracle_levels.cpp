#include "oracle_levels.hpp"

#include <cmath>
#include <stdexcept>

#include <boost/math/special_functions/beta.hpp>

namespace varnoke::accuracy {

namespace {

// The probability p with I_q(ac + 1, n - ac) = p that defines the level.
long double probability_of(Level level, double yield_fraction) {
    switch (level) {
        case Level::AQL:
            return 1.0L - static_cast<long double>(yield_fraction);  // exact in long double
        case Level::IQL:
            return 0.5L;
        case Level::UQL:
            return static_cast<long double>(yield_fraction);
    }
    return 0.5L;
}

// q in [0, 1] with ibeta(a, b, q) = p, by halving [0, 1] until the midpoint
// equals an end. ibeta does not decrease in q, so the root stays bracketed.
long double quantile_by_bisection(long double a, long double b, long double p) {
    long double lo = 0.0L;
    long double hi = 1.0L;
    for (;;) {
        const long double mid = (lo + hi) * 0.5L;
        if (mid <= lo || mid >= hi) return mid;
        if (boost::math::ibeta(a, b, mid) < p) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
}

}  // namespace

std::optional<OracleLevel> oracle_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction) {
    const auto a = static_cast<long double>(ac + 1);
    const auto b = static_cast<long double>(n - ac);
    const long double p = probability_of(level, yield_fraction);
    try {
        return OracleLevel{100.0L * boost::math::ibeta_inv(a, b, p), false};
    } catch (const std::exception&) {
    }
    try {
        return OracleLevel{100.0L * quantile_by_bisection(a, b, p), true};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double double_precision_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction) {
    using NoPromotion = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
    const auto a = static_cast<double>(ac + 1);
    const auto b = static_cast<double>(n - ac);
    const auto p = static_cast<double>(probability_of(level, yield_fraction));
    try {
        return 100.0 * boost::math::ibeta_inv(a, b, p, NoPromotion());
    } catch (const std::exception&) {
        return std::nan("");
    }
}

}  // namespace varnoke::accuracy
