#include "plan/plan.hpp"

#include "numerics/quality_levels.hpp"

namespace varnoke::plan {

QualityLevels quality_levels(Plan plan, double acceptance_yield, double rejection_yield,
                             NumericsMessages& messages) {
    const std::string name = plan_name(plan);
    QualityLevels levels;
    const NumericsResult aql = AQL(plan.n, plan.ac, acceptance_yield);
    messages.pass_on(aql.status, "AQL of " + name);
    const NumericsResult iql = IQL(plan.n, plan.ac);
    messages.pass_on(iql.status, "IQL of " + name);
    const NumericsResult uql = UQL(plan.n, plan.ac, rejection_yield);
    messages.pass_on(uql.status, "UQL of " + name);
    levels.aql = aql.value;
    levels.iql = iql.value;
    levels.uql = uql.value;
    return levels;
}

std::string plan_name(Plan plan) {
    return "n=" + std::to_string(plan.n) + ", ac=" + std::to_string(plan.ac);
}

}  // namespace varnoke::plan
