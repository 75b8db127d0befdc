#include "numerics/exact/bayes/log_beta_tail.hpp"
#include "numerics/exact/domain.hpp"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/fraction.hpp>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

// Below this a tail is taken from the continued fraction: long double's
// smallest normal number is about e^-11355.
constexpr long double SMALLEST_DIRECT_TAIL = 1e-4700L;
constexpr long double LOG_NAN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double INFINITE = std::numeric_limits<long double>::infinity();

bool valid(double a, double b, double x) {
    return a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b) && x >= 0.0 && x <= 1.0;
}

// The terms (d_i, 1) of 1 + d1/(1 + d2/(1 + ...)); the first call gives b0 = 1.
class IncompleteBetaFraction {
public:
    using result_type = std::pair<long double, long double>;
    IncompleteBetaFraction(long double a, long double b, long double x) : a_(a), b_(b), x_(x) {}
    std::pair<long double, long double> operator()() {
        const long double i = static_cast<long double>(index_++);
        if (index_ == 1) return {0.0L, 1.0L};
        const long double m = std::floor(i / 2.0L);
        long double d;
        if (static_cast<std::int64_t>(i) % 2 == 1) {
            d = -(a_ + m) * (a_ + b_ + m) * x_ / ((a_ + 2.0L * m) * (a_ + 2.0L * m + 1.0L));
        } else {
            d = m * (b_ - m) * x_ / ((a_ + 2.0L * m - 1.0L) * (a_ + 2.0L * m));
        }
        return {d, 1.0L};
    }

private:
    long double a_, b_, x_;
    std::uint64_t index_ = 0;
};

// ln I_x(a, b) through the continued fraction, for 0 < x < 1, with ln x
// and ln(1 - x) each taken where it is exact.
long double log_lower_by_fraction(long double a, long double b, long double x, long double log_x,
                                  long double log_1mx) {
    IncompleteBetaFraction fraction(a, b, x);
    std::uintmax_t terms = 10'000'000;
    const long double denominator = boost::math::tools::continued_fraction_b(
        fraction, std::numeric_limits<long double>::epsilon(), terms);
    return a * log_x + b * log_1mx - log_beta_function(a, b) - std::log(a) - std::log(denominator);
}

long double log_tail(double a, double b, double x, bool upper) {
    if (!valid(a, b, x)) return LOG_NAN;
    if (x == 0.0) return upper ? 0.0L : -INFINITE;
    if (x == 1.0) return upper ? -INFINITE : 0.0L;
    const long double la = a, lb = b, lx = x;
    const long double direct =
        upper ? boost::math::ibetac(la, lb, lx, policy()) : boost::math::ibeta(la, lb, lx, policy());
    // A tail near 1 is 1 less the other, small tail, which keeps its digits.
    if (direct > 0.5L)
        return std::log1p(
            -(upper ? boost::math::ibeta(la, lb, lx, policy()) : boost::math::ibetac(la, lb, lx, policy())));
    if (direct >= SMALLEST_DIRECT_TAIL) return std::log(direct);
    // So small a tail lies beyond the mean, where the fraction converges.
    const long double log_x = std::log(lx), log_1mx = std::log1p(-lx);
    return upper ? log_lower_by_fraction(lb, la, 1.0L - lx, log_1mx, log_x)
                 : log_lower_by_fraction(la, lb, lx, log_x, log_1mx);
}

}  // namespace

long double log_beta_cdf(double a, double b, double x) {
    return log_tail(a, b, x, false);
}

long double log_beta_ccdf(double a, double b, double x) {
    return log_tail(a, b, x, true);
}

namespace {

constexpr long double HALF_LOG_TWO_PI = 0.918938533204672741780329736405617640L;
constexpr long double STIRLING_FROM = 10.0L;

// ln Gamma(x) - ((x - 1/2) ln x - x + ln sqrt(2 pi)) for x >= 10: Stirling's
// series sum B(2k) / (2k (2k - 1) x^(2k - 1)), ten terms, below 1e-21 there.
long double stirling_correction(long double x) {
    static constexpr long double B[] = {1.0L / 6,       -1.0L / 30,      1.0L / 42, -1.0L / 30,
                                        5.0L / 66,      -691.0L / 2730,  7.0L / 6,  -3617.0L / 510,
                                        43867.0L / 798, -174611.0L / 330};
    const long double x2 = x * x;
    long double power = x, sum = 0.0L;
    for (int k = 1; k <= 10; ++k) {
        sum += B[k - 1] / (2.0L * k * (2.0L * k - 1.0L) * power);
        power *= x2;
    }
    return sum;
}

}  // namespace

long double log_beta_function(long double a, long double b) {
    if (!(a > 0.0L && b > 0.0L)) return LOG_NAN;
    const long double p = std::min(a, b), q = std::max(a, b);
    const long double share = p / (p + q);
    if (p >= STIRLING_FROM) {
        // Both large: Stirling's formula for each, its terms gathered so
        // that the large logs cancel before they are taken.
        const long double correction =
            stirling_correction(p) + stirling_correction(q) - stirling_correction(p + q);
        return -0.5L * std::log(q) + HALF_LOG_TWO_PI + correction + (p - 0.5L) * std::log(share) +
               q * std::log1p(-share);
    }
    if (q >= STIRLING_FROM) {
        const long double correction = stirling_correction(q) - stirling_correction(p + q);
        return boost::math::lgamma(p, policy()) + correction + p - p * std::log(p + q) +
               (q - 0.5L) * std::log1p(-share);
    }
    return boost::math::lgamma(a, policy()) + boost::math::lgamma(b, policy()) -
           boost::math::lgamma(a + b, policy());
}

long double log_add(long double x, long double y) {
    if (x < y) std::swap(x, y);
    if (y == -INFINITE) return x;
    return x + std::log1p(std::exp(y - x));
}

long double log_subtract(long double x, long double y) {
    if (y == -INFINITE) return x;
    if (!(y < x)) return y == x ? -INFINITE : LOG_NAN;
    const long double d = y - x;
    // ln(1 - e^d): log1p for d near -infinity, log(-expm1) near 0.
    return x + (d > -0.6931471805599453L ? std::log(-std::expm1(d)) : std::log1p(-std::exp(d)));
}

}  // namespace varnoke::exact
