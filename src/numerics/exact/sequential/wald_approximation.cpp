#include "numerics/exact/sequential/wald_approximation.hpp"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

struct Logs {
    double a, b, g1, g2;
};

Logs logs_of(const SequentialPlan& plan) {
    return Logs{std::log((1.0 - plan.beta) / plan.alpha), std::log(plan.beta / (1.0 - plan.alpha)),
                std::log(plan.p2 / plan.p1), std::log1p(-plan.p1) - std::log1p(-plan.p2)};
}

// (e^x - 1 - x) / x^2, by its series where the subtraction would cancel.
double excess_ratio(double x) {
    if (std::fabs(x) < 0.5) {
        double sum = 0.0, term = 0.5;  // x^k / (k + 2)!
        for (int k = 0; k < 40 && std::fabs(term) > 1e-18 * std::fabs(sum); ++k) {
            sum += term;
            term *= x / (k + 3);
        }
        return sum;
    }
    return (std::expm1(x) - x) / (x * x);
}

// (e^x - 1) / x.
double growth_ratio(double x) {
    return x == 0.0 ? 1.0 : std::expm1(x) / x;
}

double p_at(const Logs& l, double h) {
    if (h > 0.0) return std::exp(-h * l.g1) * std::expm1(-h * l.g2) / std::expm1(-h * (l.g1 + l.g2));
    if (h < 0.0) return std::expm1(h * l.g2) / std::expm1(h * (l.g1 + l.g2));
    return l.g2 / (l.g1 + l.g2);
}

double oc_at(const Logs& l, double h) {
    if (h > 0.0) return std::expm1(-h * l.a) / std::expm1(h * (l.b - l.a));
    if (h < 0.0) return std::exp(-h * l.b) * std::expm1(h * l.a) / std::expm1(h * (l.a - l.b));
    return l.a / (l.a - l.b);
}

// ASN = N(h) / D(h), N = a - OC (a - b), D = (g1 + g2) p - g2, each divided
// by h; near h = 0 in the forms without cancellation.
double asn_at(const Logs& l, double h, double p, double oc) {
    const double a = l.a, b = l.b, g1 = l.g1, g2 = l.g2;
    double numerator, denominator;
    if (std::fmax(std::fabs(h * a), std::fabs(h * b)) <= 1.0) {
        numerator = a * b * (a * excess_ratio(h * a) - b * excess_ratio(h * b)) /
                    (a * growth_ratio(h * a) - b * growth_ratio(h * b));
    } else {
        numerator = (a - oc * (a - b)) / h;
    }
    if (std::fmax(std::fabs(h * g1), std::fabs(h * g2)) <= 1.0) {
        denominator = -g1 * g2 * (g1 * excess_ratio(h * g1) + g2 * excess_ratio(-h * g2)) /
                      (g1 * growth_ratio(h * g1) + g2 * growth_ratio(-h * g2));
    } else {
        denominator = ((g1 + g2) * p - g2) / h;
    }
    return numerator / denominator;
}

WaldPoint undefined_point() {
    return WaldPoint{NaN, NaN, NaN, NaN};
}

bool plan_defined(const SequentialPlan& plan) {
    return is_sequential_design(plan.p1, plan.alpha, plan.p2, plan.beta);
}

}  // namespace

WaldPoint wald_point_at(const SequentialPlan& plan, double h) {
    if (!plan_defined(plan) || std::isnan(h)) return undefined_point();
    const Logs l = logs_of(plan);
    if (h == std::numeric_limits<double>::infinity()) return WaldPoint{0.0, h, 1.0, -l.b / l.g2};
    if (h == -std::numeric_limits<double>::infinity()) return WaldPoint{1.0, h, 0.0, l.a / l.g1};
    const double p = p_at(l, h);
    const double oc = oc_at(l, h);
    return WaldPoint{p, h, oc, asn_at(l, h, p, oc)};
}

WaldPoint wald_point(const SequentialPlan& plan, double p) {
    if (!plan_defined(plan) || !is_fraction(p)) return undefined_point();
    const double inf = std::numeric_limits<double>::infinity();
    if (p == 0.0) return wald_point_at(plan, inf);
    if (p == 1.0) return wald_point_at(plan, -inf);
    const Logs l = logs_of(plan);
    const double s = l.g2 / (l.g1 + l.g2);
    if (p == s) return wald_point_at(plan, 0.0);
    // ln p(h) falls from ln s at h = 0 towards -infinity; ln(1 - p(h)) falls
    // from ln(1 - s) as h goes from 0 towards -infinity.
    const bool below = p < s;
    const double target = below ? std::log(p) : std::log1p(-p);
    const auto f = [&](double h) {
        if (h == 0.0) return (below ? std::log(s) : std::log1p(-s)) - target;
        if (below)
            return -h * l.g1 + std::log(std::expm1(-h * l.g2) / std::expm1(-h * (l.g1 + l.g2))) - target;
        return h * l.g2 + std::log(std::expm1(h * l.g1) / std::expm1(h * (l.g1 + l.g2))) - target;
    };
    const double direction = below ? 1.0 : -1.0;
    double near = 0.0, far = direction;
    double f_near = f(near), f_far = f(far);
    while (f_far > 0.0 && std::isfinite(far)) {
        near = far;
        f_near = f_far;
        far *= 2.0;
        f_far = f(far);
    }
    if (!(f_far <= 0.0)) return undefined_point();
    double h = far;
    if (f_far < 0.0) {
        std::uintmax_t iterations = 400;
        const double lo = below ? near : far, hi = below ? far : near;
        const double f_lo = below ? f_near : f_far, f_hi = below ? f_far : f_near;
        const auto bracket = boost::math::tools::toms748_solve(
            f, lo, hi, f_lo, f_hi,
            boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations,
            policy());
        h = std::fabs(f(bracket.first)) <= std::fabs(f(bracket.second)) ? bracket.first : bracket.second;
    }
    WaldPoint point = wald_point_at(plan, h);
    point.p = p;  // the p asked for, not the p(h) of the root's double
    return point;
}

WaldPoint wald_largest_asn(const SequentialPlan& plan) {
    if (!plan_defined(plan)) return undefined_point();
    constexpr int steps = 160;
    constexpr double reach = 4.0;
    const auto asn = [&](double h) { return wald_point_at(plan, h).asn; };
    double best_h = 0.0, best = asn(0.0);
    for (int k = 0; k <= steps; ++k) {
        const double h = -reach + 2.0 * reach * k / steps;
        const double value = asn(h);
        if (value > best) {
            best = value;
            best_h = h;
        }
    }
    const double step = 2.0 * reach / steps;
    std::uintmax_t iterations = 200;
    const auto found =
        boost::math::tools::brent_find_minima([&](double h) { return -asn(h); }, best_h - step, best_h + step,
                                              std::numeric_limits<double>::digits, iterations);
    if (-found.second > best) best_h = found.first;
    return wald_point_at(plan, best_h);
}

std::int64_t default_truncation(const SequentialPlan& plan) {
    const WaldPoint largest = wald_largest_asn(plan);
    if (!std::isfinite(largest.asn)) return -1;
    const double n0 = std::ceil(3.0 * largest.asn);
    if (!(n0 < 9e18)) return -1;
    return std::max(static_cast<std::int64_t>(n0), first_decision(plan));
}

}  // namespace varnoke::exact
