#include "numerics/exact/continuous/continuous_sampling.hpp"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

bool plan_defined(const ContinuousPlan& plan) {
    return plan.i >= 1 && plan.f > 0.0 && plan.f <= 1.0 && plan.k >= 0;
}

std::int64_t window_of(const ContinuousPlan& plan) {
    return plan.k > 0 ? plan.k : plan.i;
}

}  // namespace

ContinuousPoint continuous_point(const ContinuousPlan& plan, double p) {
    if (!plan_defined(plan) || !is_fraction(p)) return ContinuousPoint{NaN, NaN, NaN, NaN, NaN};
    const double inf = std::numeric_limits<double>::infinity();
    const double f = plan.f;
    if (p == 0.0) return ContinuousPoint{f, 0.0, 1.0, static_cast<double>(plan.i), inf};
    const double log_q = std::log1p(-p);
    // r = q^i, and 1 - r without cancellation.
    const double r = std::exp(static_cast<double>(plan.i) * log_q);
    const double one_minus_r = -std::expm1(static_cast<double>(plan.i) * log_q);
    // V = v p: 1 / f for CSP-1, (2 - q^k) / (f (1 - q^k)) for CSP-2.
    double big_v = 1.0 / f;
    if (plan.type == ContinuousType::csp2) {
        const double k_log_q = static_cast<double>(window_of(plan)) * log_q;
        big_v = (2.0 - std::exp(k_log_q)) / (f * -std::expm1(k_log_q));
    }
    // With U = u p = (1 - r) / r, multiplied through by r:
    //   AFI = (U + f V) / (U + V) = ((1 - r) + f V r) / ((1 - r) + V r).
    const double sampled = big_v * r;
    const double whole = one_minus_r + sampled;
    ContinuousPoint point;
    point.afi = (one_minus_r + f * sampled) / whole;
    point.passed = sampled / whole;
    point.aoq = p * (1.0 - f) * sampled / whole;
    point.u = r > 0.0 ? one_minus_r / (r * p) : inf;
    point.v = big_v / p;
    return point;
}

namespace {

// Indices of the scan's local maxima (a plateau counts once), positive.
std::vector<std::size_t> local_maxima(const std::vector<double>& f) {
    std::vector<std::size_t> peaks;
    for (std::size_t k = 0; k < f.size(); ++k) {
        const bool left = k == 0 || f[k] > f[k - 1];
        const bool right = k + 1 == f.size() || f[k] >= f[k + 1];
        if (left && right && f[k] > 0.0) peaks.push_back(k);
    }
    return peaks;
}

}  // namespace

ContinuousAoql continuous_aoql(const ContinuousPlan& plan) {
    if (!plan_defined(plan)) return ContinuousAoql{NaN, NaN};
    const auto aoq = [&](double p) { return continuous_point(plan, p).aoq; };
    if (plan.f == 1.0) return ContinuousAoql{0.0, 0.0};  // every unit inspected
    const double high = std::min(1.0, (std::log(2.0 / plan.f) + 60.0) / static_cast<double>(plan.i));
    constexpr std::size_t steps = 256;
    std::vector<double> scan(steps + 1);
    const auto grid = [&](std::size_t k) { return high * static_cast<double>(k) / steps; };
    ContinuousAoql best{0.0, 0.0};
    for (std::size_t k = 0; k <= steps; ++k) {
        scan[k] = aoq(grid(k));
        if (scan[k] > best.aoql) best = {scan[k], grid(k)};
    }
    for (const std::size_t k : local_maxima(scan)) {
        const double a = grid(k == 0 ? 0 : k - 1), b = grid(std::min(steps, k + 1));
        std::uintmax_t iterations = 200;
        const auto found = boost::math::tools::brent_find_minima(
            [&](double p) { return -aoq(p); }, a, b, std::numeric_limits<double>::digits, iterations);
        if (-found.second > best.aoql) best = {-found.second, found.first};
    }
    // Brent stops within about sqrt(eps) of the maximiser; the vertex of a
    // parabola through points a small step to either side lands closer.
    for (const double relative : {1e-4, 1e-5}) {
        const double x = best.p, h = relative * x;
        if (!(x - h > 0.0) || !(x + h <= 1.0)) continue;
        const double fl = aoq(x - h), fr = aoq(x + h);
        const double curvature = fl - 2.0 * best.aoql + fr;
        if (!(curvature < 0.0)) continue;
        const double vertex = x + 0.5 * h * (fl - fr) / curvature;
        const double value = aoq(vertex);
        if (value > best.aoql) best = {value, vertex};
    }
    return best;
}

ContinuousDesign design_continuous_plan(const ContinuousPlan& shape, double limit) {
    ContinuousDesign design;
    design.plan = shape;
    design.plan.i = 1;
    if (!plan_defined(design.plan)) {
        design.status = SearchStatus::points_out_of_range;
        return design;
    }
    if (!is_open_fraction(limit)) {
        design.status = SearchStatus::points_out_of_range;
        return design;
    }
    const auto meets = [&](std::int64_t i) {
        ContinuousPlan plan = shape;
        plan.i = i;
        return continuous_aoql(plan).aoql <= limit;
    };
    constexpr std::int64_t largest = std::int64_t{1} << 40;
    std::int64_t low = 0, high = 1;  // meets(low) is false (or low = 0), meets(high) to be found
    while (!meets(high)) {
        low = high;
        high *= 2;
        if (high > largest) {
            design.status = SearchStatus::no_plan;
            return design;
        }
    }
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        if (meets(mid))
            high = mid;
        else
            low = mid;
    }
    design.plan.i = high;
    design.aoql = continuous_aoql(design.plan);
    return design;
}

}  // namespace varnoke::exact
