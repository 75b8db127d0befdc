#include "numerics/exact/bayes/beta_summary.hpp"
#include "numerics/exact/domain.hpp"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/bayes/log_beta_tail.hpp"
#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

bool valid(double a, double b) {
    return a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b);
}

// The p of I_p(a, b) = target by bisection and false position on [0, 1]:
// what a quantile falls back on if Boost's inverse gives up.
double quantile_by_root(double a, double b, double target, bool upper) {
    const auto f = [&](double x) {
        return upper ? target - boost::math::ibetac(a, b, x, policy())
                     : boost::math::ibeta(a, b, x, policy()) - target;
    };
    std::uintmax_t iterations = 400;
    const auto bracket = boost::math::tools::toms748_solve(
        f, 0.0, 1.0, -target, 1.0 - target,
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations, policy());
    return std::fabs(f(bracket.first)) <= std::fabs(f(bracket.second)) ? bracket.first : bracket.second;
}

// The quantile with lower tail `lower` (or, when `upper`, with upper tail
// `lower`): 0 < lower < 1.
double quantile(double a, double b, double tail, bool upper) {
    try {
        const double x = upper ? boost::math::ibetac_inv(a, b, tail, policy())
                               : boost::math::ibeta_inv(a, b, tail, policy());
        if (std::isfinite(x)) return x;
    } catch (...) {
        // Boost's inverse can refuse symmetric arguments; the root below does not.
    }
    return quantile_by_root(a, b, tail, upper);
}

double log_density(double a, double b, double p) {
    return (a - 1.0) * std::log(p) + (b - 1.0) * std::log1p(-p);
}

}  // namespace

double beta_mean(double a, double b) {
    if (!valid(a, b)) return NaN;
    return a / (a + b);
}

double beta_quantile(double a, double b, double probability) {
    if (!valid(a, b) || !(probability > 0.0 && probability < 1.0)) return NaN;
    return probability <= 0.5 ? quantile(a, b, probability, false) : quantile(a, b, 1.0 - probability, true);
}

std::optional<double> beta_mode(double a, double b) {
    if (!valid(a, b)) return NaN;
    if (a > 1.0 && b > 1.0) return (a - 1.0) / (a + b - 2.0);
    if (a <= 1.0 && b >= 1.0 && !(a == 1.0 && b == 1.0)) return 0.0;
    if (a >= 1.0 && b <= 1.0 && !(a == 1.0 && b == 1.0)) return 1.0;
    return std::nullopt;
}

BetaInterval beta_central_interval(double a, double b, double level) {
    if (!valid(a, b) || !(level > 0.0 && level < 1.0)) return BetaInterval{NaN, NaN};
    const double tail = (1.0 - level) / 2.0;
    return BetaInterval{quantile(a, b, tail, false), quantile(a, b, tail, true)};
}

std::optional<BetaInterval> beta_highest_density_interval(double a, double b, double level) {
    if (!valid(a, b) || !(level > 0.0 && level < 1.0)) return BetaInterval{NaN, NaN};
    const std::optional<double> mode = beta_mode(a, b);
    if (!mode) return std::nullopt;
    if (*mode == 0.0) return BetaInterval{0.0, quantile(a, b, level, false)};
    if (*mode == 1.0) return BetaInterval{quantile(a, b, level, true), 1.0};
    const double free = 1.0 - level;  // the probability outside the interval
    // g(t): the log density at the quantile t less that at the quantile t + L.
    const auto g = [&](double t) {
        return log_density(a, b, quantile(a, b, t, false)) -
               log_density(a, b, quantile(a, b, free - t, true));
    };
    // Bracket the root inside (0, 1 - L), away from the ends where a
    // quantile is 0 or 1 and the log density infinite.
    double low = free * 0x1p-30;
    double g_low = g(low);
    while (!(g_low < 0.0) && low > 1e-300) {
        low *= 0x1p-60;
        g_low = g(low);
    }
    double high = free - low;
    double g_high = g(high);
    if (!(g_low < 0.0)) return BetaInterval{0.0, quantile(a, b, level, false)};
    if (!(g_high > 0.0)) return BetaInterval{quantile(a, b, level, true), 1.0};
    std::uintmax_t iterations = 400;
    const auto bracket = boost::math::tools::toms748_solve(
        g, low, high, g_low, g_high,
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations, policy());
    const double t =
        std::fabs(g(bracket.first)) <= std::fabs(g(bracket.second)) ? bracket.first : bracket.second;
    return BetaInterval{quantile(a, b, t, false), quantile(a, b, free - t, true)};
}

double beta_density(double a, double b, double p) {
    if (!valid(a, b) || !(p >= 0.0 && p <= 1.0)) return NaN;
    // A power of 0 contributes nothing, even at p = 0 or 1.
    const long double lp = p;
    const long double at_zero = a == 1.0 ? 0.0L : (a - 1.0L) * std::log(lp);
    const long double at_one = b == 1.0 ? 0.0L : (b - 1.0L) * std::log1p(-lp);
    return static_cast<double>(std::exp(at_zero + at_one - log_beta_function(a, b)));
}

}  // namespace varnoke::exact
