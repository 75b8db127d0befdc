#include "plan/commands/variables_evaluation.hpp"

#include "numerics/exact/variables/two_limits.hpp"
#include "numerics/exact/variables/variables_levels.hpp"
#include "numerics/exact/variables/variables_rectifying.hpp"

namespace varnoke::plan {

double variables_pa(const exact::VariablesOc& oc, double percent) {
    return exact::acceptance_probability(oc, percent / 100.0);
}

PercentLevels variables_percent_levels(const exact::VariablesOc& oc, double acceptance_yield,
                                       double rejection_yield) {
    const exact::VariablesLevels levels = exact::variables_levels(oc, acceptance_yield, rejection_yield);
    return PercentLevels{100.0 * levels.aql.p, 100.0 * levels.iql.p, 100.0 * levels.uql.p};
}

RectifyingValues variables_rectifying_values(const exact::VariablesOc& oc, std::int64_t lot, double percent,
                                             double pa) {
    const exact::VariablesRectifyingPoint point =
        exact::variables_rectifying_values(oc.plan.n, lot, percent / 100.0, pa);
    return RectifyingValues{100.0 * point.aoq, point.ati};
}

PlanAoql variables_plan_aoql(const exact::VariablesOc& oc, std::int64_t lot) {
    const exact::VariablesAoql aoql = exact::variables_aoql(oc, lot);
    return PlanAoql{100.0 * aoql.aoql, 100.0 * aoql.p, -1};
}

std::optional<double> variables_msd_over_range(const exact::VariablesOc& oc) {
    if (!oc.two_limits) return std::nullopt;
    return exact::maximum_standard_deviation(oc.plan.n, oc.plan.sigma, oc.rule);
}

}  // namespace varnoke::plan
