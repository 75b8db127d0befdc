#include "numerics/exact/variables/variables_levels.hpp"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/detail/normal.hpp"

namespace varnoke::exact {

namespace {

constexpr double LARGEST_INDEX = 37.0;  // P(Z > 37) = 5.7e-300

VariablesLevel undefined_level() {
    return VariablesLevel{NaN, NaN};
}

double pa_at_index(const VariablesOc& oc, double y) {
    return acceptance_probability(oc, detail::upper_tail(y));
}

}  // namespace

VariablesLevel fraction_accepted_with(const VariablesOc& oc, double target) {
    if (!(target > 0.0 && target < 1.0) || std::isnan(acceptance_probability(oc, 0.5)))
        return undefined_level();
    const VariablesPlan& plan = oc.plan;
    if (!oc.two_limits && plan.sigma == Sigma::known) {
        const double y = plan.k - detail::upper_quantile(target) / std::sqrt(static_cast<double>(plan.n));
        return VariablesLevel{detail::upper_tail(y), pa_at_index(oc, y)};
    }
    const auto f = [&](double y) { return pa_at_index(oc, y) - target; };
    // A bracket about k, widened until Pa crosses the target.
    const double centre = std::clamp(plan.k, -LARGEST_INDEX + 1.0, LARGEST_INDEX - 1.0);
    double low = centre - 1.0;
    double high = centre + 1.0;
    double f_low = f(low);
    double f_high = f(high);
    for (double step = 2.0; f_low > 0.0 && low > -LARGEST_INDEX; step *= 2.0) {
        low = std::max(-LARGEST_INDEX, low - step);
        f_low = f(low);
    }
    for (double step = 2.0; f_high < 0.0 && high < LARGEST_INDEX; step *= 2.0) {
        high = std::min(LARGEST_INDEX, high + step);
        f_high = f(high);
    }
    if (std::isnan(f_low) || std::isnan(f_high) || f_low > 0.0 || f_high < 0.0) return undefined_level();
    if (f_low == 0.0) return VariablesLevel{detail::upper_tail(low), target};
    if (f_high == 0.0) return VariablesLevel{detail::upper_tail(high), target};
    std::uintmax_t iterations = 200;
    const auto bracket = boost::math::tools::toms748_solve(
        f, low, high, f_low, f_high, boost::math::tools::eps_tolerance<double>(50), iterations, policy());
    const double pa_first = f(bracket.first) + target;
    const double pa_second = f(bracket.second) + target;
    if (std::fabs(pa_first - target) <= std::fabs(pa_second - target))
        return VariablesLevel{detail::upper_tail(bracket.first), pa_first};
    return VariablesLevel{detail::upper_tail(bracket.second), pa_second};
}

VariablesLevels variables_levels(const VariablesOc& oc, double acceptance_yield, double rejection_yield) {
    if (!(acceptance_yield > 0.0 && acceptance_yield < 1.0) || !(rejection_yield > 0.0 && rejection_yield < 1.0))
        return VariablesLevels{undefined_level(), undefined_level(), undefined_level()};
    return VariablesLevels{fraction_accepted_with(oc, acceptance_yield), fraction_accepted_with(oc, 0.5),
                           fraction_accepted_with(oc, 1.0 - rejection_yield)};
}

}  // namespace varnoke::exact
