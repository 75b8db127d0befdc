#include "numerics/exact/variables/two_limits.hpp"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <optional>
#include <vector>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/detail/normal.hpp"
#include "numerics/exact/variables/k_method.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"

namespace varnoke::exact {

namespace {

constexpr double INFINITE = detail::INFINITE;
constexpr double CHI_TAIL = 1e-20;          // the mass of s left out at each end
constexpr double QUADRATURE_TOLERANCE = 1e-13;  // the absolute error aimed at in Pa
constexpr std::size_t MAX_QUADRATURE_PIECES = 400;

bool applies(double m) {
    return m < 1.0;
}

bool valid_rule(const TwoLimitRule& rule) {
    return rule.total >= 0.0 && rule.lower >= 0.0 && rule.upper >= 0.0;
}

// The estimator of one side as a function of Q.
struct Estimator {
    std::int64_t n;
    Sigma sigma;
    double edge;  // the estimate is 0 from here on (infinite with sigma known)

    double h(double q) const { return estimated_fraction(q, n, sigma); }
    double index(double m) const { return index_of_estimate(m, n, sigma); }
    // Whether G falls nowhere on t >= 0 (otherwise it falls up to edge - D).
    bool unimodal() const { return sigma == Sigma::known || n >= 4; }
};

struct Offsets {
    double inner;  // the set is inner <= t <= outer
    double outer;
};

// A root of f on [low, high], f rising there from f_low <= 0 to f_high,
// which is >= 0 in exact arithmetic: where rounding makes it negative the
// root is at high, to within the rounding.
template <class F>
double root_between(F f, double low, double high, double f_low, double f_high) {
    if (f_low == 0.0) return low;
    if (f_high <= 0.0) return high;
    std::uintmax_t iterations = 200;
    const auto bracket = boost::math::tools::toms748_solve(
        f, low, high, f_low, f_high, boost::math::tools::eps_tolerance<double>(50), iterations, policy());
    return 0.5 * (bracket.first + bracket.second);
}

// The t = |mean - mid|/s where h(D - t) + h(D + t) <= m, m < 1.
std::optional<Offsets> total_offsets(const Estimator& e, double d, double m) {
    const auto g = [&e, d](double t) { return e.h(d - t) + e.h(d + t); };
    const double lowest_at = e.unimodal() ? 0.0 : std::max(0.0, e.edge - d);
    const double lowest = g(lowest_at);
    if (!(lowest <= m)) return std::nullopt;
    Offsets offsets{0.0, 0.0};
    if (lowest_at > 0.0) {
        const double at_zero = g(0.0);
        if (at_zero > m) {
            // G falls on [0, lowest_at]: a root of m - G there.
            offsets.inner = root_between([&](double t) { return m - g(t); }, 0.0, lowest_at, m - at_zero,
                                         m - lowest);
        }
    }
    if (m == 0.0) {
        offsets.outer = std::max(lowest_at, d - e.edge);
        return offsets;
    }
    // h(d - t) alone reaches m at t = d - q(m), so G does there or before.
    const double high = std::max(lowest_at, d - e.index(m));
    offsets.outer = root_between([&](double t) { return g(t) - m; }, lowest_at, high, lowest - m, g(high) - m);
    return offsets;
}

// P(lo <= mean <= hi) for a mean normal with mean 0 and variance 1/n, each
// tail from its own side.
double interval_probability(double lo, double hi, double root_n) {
    if (!(lo < hi)) return 0.0;
    const double a = lo * root_n;
    const double b = hi * root_n;
    if (a >= 0.0) return detail::upper_tail(a) - detail::upper_tail(b);
    if (b <= 0.0) return detail::lower_tail(b) - detail::lower_tail(a);
    return 1.0 - detail::lower_tail(a) - detail::upper_tail(b);
}

// The process and the rule, standardised: mu = 0, sigma = 1.
struct Problem {
    Estimator estimator;
    TwoLimitRule rule;
    double upper_limit;  // z(above)
    double lower_limit;  // -z(below)
    double root_n;

    double half_width() const { return 0.5 * (upper_limit - lower_limit); }
    double midpoint() const { return 0.5 * (upper_limit + lower_limit); }

    // P(the lot is accepted | the spread is s).
    double given_spread(double s) const {
        double lo = -INFINITE;
        double hi = INFINITE;
        if (applies(rule.upper)) hi = upper_limit - s * estimator.index(rule.upper);
        if (applies(rule.lower)) lo = lower_limit + s * estimator.index(rule.lower);
        if (!(lo < hi)) return 0.0;
        if (!applies(rule.total)) return interval_probability(lo, hi, root_n);
        const std::optional<Offsets> t = total_offsets(estimator, half_width() / s, rule.total);
        if (!t) return 0.0;
        const double mid = midpoint();
        if (t->inner == 0.0)
            return interval_probability(std::max(lo, mid - s * t->outer), std::min(hi, mid + s * t->outer),
                                        root_n);
        return interval_probability(std::max(lo, mid + s * t->inner), std::min(hi, mid + s * t->outer),
                                    root_n) +
               interval_probability(std::max(lo, mid - s * t->outer), std::min(hi, mid - s * t->inner),
                                    root_n);
    }
};

double msd_ratio(const Estimator& e, const TwoLimitRule& rule) {
    double ratio = INFINITE;
    if (applies(rule.lower) && applies(rule.upper)) {
        const double sum = e.index(rule.lower) + e.index(rule.upper);
        if (sum > 0.0) ratio = std::min(ratio, 1.0 / sum);
    }
    if (applies(rule.total)) {
        ratio = std::min(ratio, e.unimodal() ? 0.5 / e.index(0.5 * rule.total)
                                             : 1.0 / (e.index(rule.total) + e.edge));
    }
    return ratio;
}

// The density of s = sqrt(W/nu), W chi-square with nu degrees of freedom,
// up to its constant: s^(nu - 1) exp(-nu s^2/2) divided by its value at
// s = 1, written in s - 1 so that its rounding is relative to its distance
// from the peak (for nu = 10^4 the library's chi-square density carries a
// rounding of 1e-12 from its large exponents, which a quadrature at 1e-12
// cannot get past).
double spread_weight(double s, double nu) {
    const double y = s - 1.0;
    return std::exp((nu - 1.0) * std::log1p(y) - 0.5 * nu * y * (s + 1.0));
}

// The integral of f over the pieces between `cuts`, to an absolute error
// of about `tolerance`: Boost.Math's 31-point Gauss-Kronrod rule on each
// piece, and then on halves of the piece whose error estimate is largest
// until the estimates add up to the tolerance or MAX_QUADRATURE_PIECES
// pieces are in use. (Boost 1.74's own adaptive recursion compares the
// error of the rule on the unit interval with a tolerance scaled to the
// piece, so that it halves narrow pieces to its depth limit whatever the
// integrand: some 10^6 evaluations for a sample of 10^4.)
template <class F>
double integral(F f, const std::vector<double>& cuts, double tolerance) {
    struct Piece {
        double a, b, value, error;
    };
    const auto rule = [&f](double a, double b) {
        double error = 0.0;
        const double value =
            boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, a, b, 0, 0.0, &error);
        return Piece{a, b, value, error * 0.5 * (b - a)};  // the rule's error is the unit interval's
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i + 1] > cuts[i]) pieces.push_back(rule(cuts[i], cuts[i + 1]));
    }
    const auto larger_error = [](const Piece& x, const Piece& y) { return x.error < y.error; };
    std::make_heap(pieces.begin(), pieces.end(), larger_error);
    const auto total_error = [&pieces] {
        double sum = 0.0;
        for (const Piece& piece : pieces) sum += piece.error;
        return sum;
    };
    while (!pieces.empty() && pieces.size() < MAX_QUADRATURE_PIECES && total_error() > tolerance) {
        std::pop_heap(pieces.begin(), pieces.end(), larger_error);
        const Piece worst = pieces.back();
        pieces.pop_back();
        const double mid = 0.5 * (worst.a + worst.b);
        if (!(mid > worst.a && mid < worst.b)) {  // as narrow as doubles allow
            pieces.push_back(Piece{worst.a, worst.b, worst.value, 0.0});
            std::push_heap(pieces.begin(), pieces.end(), larger_error);
            continue;
        }
        for (const Piece& half : {rule(worst.a, mid), rule(mid, worst.b)}) {
            pieces.push_back(half);
            std::push_heap(pieces.begin(), pieces.end(), larger_error);
        }
    }
    double sum = 0.0;
    for (const Piece& piece : pieces) sum += piece.value;
    return sum;
}

// Pa = E[P(mean in A(s))] over s: the integral of w(s) P(s) over that of
// w(s), w the density of s up to its constant, to an absolute error of
// QUADRATURE_TOLERANCE. P vanishes at the MSD like the square root of the
// distance to it, so the piece before it is integrated in r = sqrt(s_end - s).
double unknown_sigma_pa(const Problem& problem) {
    const double nu = static_cast<double>(problem.estimator.n - 1);
    const boost::math::chi_squared_distribution<double, policy> chi(nu);
    const double s_low = std::sqrt(boost::math::quantile(chi, CHI_TAIL) / nu);
    const double s_high = std::sqrt(boost::math::quantile(boost::math::complement(chi, CHI_TAIL)) / nu);
    const double s_end =
        std::min(s_high, 2.0 * problem.half_width() * msd_ratio(problem.estimator, problem.rule));
    if (!(s_end > s_low)) return 0.0;
    std::vector<double> cuts{s_low, s_end, s_high};
    const double spread = 1.0 / std::sqrt(2.0 * nu);
    for (const double j : {-8.0, -4.0, -2.0, -1.0, 0.0, 1.0, 2.0, 4.0, 8.0}) cuts.push_back(1.0 + j * spread);
    // Where the far limit's estimate leaves its support (Q = e) as s grows.
    if (std::isfinite(problem.estimator.edge)) cuts.push_back(problem.half_width() / problem.estimator.edge);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [&](double c) { return c < s_low || c > s_high; }),
               cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    const auto weight = [nu](double s) { return spread_weight(s, nu); };
    const double rough_mass = integral(weight, cuts, INFINITE);
    const double mass = integral(weight, cuts, 1e-14 * rough_mass);
    // Below s_end in s, the last piece in r.
    std::vector<double> below;
    for (const double c : cuts) {
        if (c <= s_end) below.push_back(c);
    }
    const double s_last = below.size() >= 2 ? below[below.size() - 2] : s_low;
    if (s_end < s_high) below.pop_back();
    const auto accepted = [&](double s) {
        const double w = spread_weight(s, nu);
        return w == 0.0 ? 0.0 : w * problem.given_spread(s);
    };
    const double tolerance = QUADRATURE_TOLERANCE * mass;
    double pa = integral(accepted, below, tolerance);
    if (s_end < s_high) {
        pa += integral([&](double r) { return 2.0 * r * accepted(s_end - r * r); },
                       {0.0, std::sqrt(s_end - s_last)}, tolerance);
    }
    return std::clamp(pa / mass, 0.0, 1.0);
}

}  // namespace

TwoLimitRule single_m_rule(double m) {
    return TwoLimitRule{m, 1.0, 1.0};
}

TwoLimitRule separate_m_rule(double m_lower, double m_upper) {
    return TwoLimitRule{std::max(m_lower, m_upper), m_lower, m_upper};
}

bool rule_accepts(const TwoLimitRule& rule, double p_lower, double p_upper) {
    return p_lower <= rule.lower && p_upper <= rule.upper && p_lower + p_upper <= rule.total;
}

double two_limit_pa(std::int64_t n, Sigma sigma, const TwoLimitRule& rule, double below, double above) {
    if (!has_estimate(n, sigma) || !valid_rule(rule) || !is_fraction(below) || !is_fraction(above) ||
        !(below + above <= 1.0))
        return NaN;
    if (below + above == 1.0) return 0.0;
    if (below == 0.0 && above == 0.0) return 1.0;
    if (below == 0.0 || above == 0.0) {
        // One limit: the other estimate is 0, so only the smaller M of this
        // side and the total counts.
        const double m = std::min(rule.total, below == 0.0 ? rule.upper : rule.lower);
        if (!applies(m)) return 1.0;
        // With sigma known every estimate is positive: M = 0 accepts nothing.
        if (m == 0.0 && sigma == Sigma::known) return 0.0;
        const VariablesPlan plan{n, index_of_estimate(m, n, sigma), sigma};
        return one_limit_pa_at_index(plan, detail::upper_quantile(below == 0.0 ? above : below));
    }
    const Problem problem{Estimator{n, sigma, estimate_support_edge(n, sigma)}, rule,
                          detail::upper_quantile(above), -detail::upper_quantile(below),
                          std::sqrt(static_cast<double>(n))};
    if (sigma == Sigma::known) return std::clamp(problem.given_spread(1.0), 0.0, 1.0);
    return unknown_sigma_pa(problem);
}

double maximum_standard_deviation(std::int64_t n, Sigma sigma, const TwoLimitRule& rule) {
    if (!has_estimate(n, sigma) || !valid_rule(rule)) return NaN;
    return msd_ratio(Estimator{n, sigma, estimate_support_edge(n, sigma)}, rule);
}

}  // namespace varnoke::exact
