#include "numerics/exact/variables/variables_rectifying.hpp"

#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/variables_levels.hpp"

namespace varnoke::exact {

namespace {

constexpr int AOQL_SCAN_POINTS = 64;
constexpr double AOQL_SCAN_END_PA = 1e-9;

bool holds(std::int64_t n, std::int64_t lot) {
    return is_lot_size(lot) && lot >= n;
}

}  // namespace

VariablesRectifyingPoint variables_rectifying_values(std::int64_t n, std::int64_t lot, double p, double pa) {
    if (!holds(n, lot) || !is_fraction(p) || !is_fraction(pa)) return VariablesRectifyingPoint{NaN, NaN, NaN};
    const double lot_units = static_cast<double>(lot);
    const double unseen = static_cast<double>(lot - n);
    return VariablesRectifyingPoint{pa, pa * p * unseen / lot_units, static_cast<double>(n) + (1.0 - pa) * unseen};
}

VariablesRectifyingPoint variables_rectifying_point(const VariablesOc& oc, std::int64_t lot, double p) {
    return variables_rectifying_values(oc.plan.n, lot, p, acceptance_probability(oc, p));
}

VariablesAoql variables_aoql(const VariablesOc& oc, std::int64_t lot) {
    if (!holds(oc.plan.n, lot)) return VariablesAoql{NaN, NaN};
    const double end = fraction_accepted_with(oc, AOQL_SCAN_END_PA).p;
    if (std::isnan(end)) return VariablesAoql{NaN, NaN};
    const auto aoq = [&](double p) { return variables_rectifying_point(oc, lot, p).aoq; };
    int best = 0;
    double best_aoq = 0.0;
    for (int i = 1; i <= AOQL_SCAN_POINTS; ++i) {
        const double value = aoq(end * i / AOQL_SCAN_POINTS);
        if (value > best_aoq) {
            best = i;
            best_aoq = value;
        }
    }
    if (best == 0) return VariablesAoql{0.0, 0.0};
    const double low = end * (best - 1) / AOQL_SCAN_POINTS;
    const double high = end * std::min(best + 1, AOQL_SCAN_POINTS) / AOQL_SCAN_POINTS;
    std::uintmax_t iterations = 200;
    const auto minimum =
        boost::math::tools::brent_find_minima([&](double p) { return -aoq(p); }, low, high, std::numeric_limits<double>::digits / 2, iterations);
    if (-minimum.second >= best_aoq) return VariablesAoql{-minimum.second, minimum.first};
    return VariablesAoql{best_aoq, end * best / AOQL_SCAN_POINTS};
}

}  // namespace varnoke::exact
