#include "plan/plan.hpp"

#include "numerics/quality_levels.hpp"

namespace varnoke::plan {

QualityLevels quality_levels(Plan plan, double acceptance_yield, double rejection_yield,
                             NumericsMessages& messages) {
    const std::string name = plan_name(plan);
    QualityLevels levels;
    levels.aql = AQL(plan.n, plan.ac, acceptance_yield, messages.stream());
    messages.pass_on("AQL of " + name);
    levels.iql = IQL(plan.n, plan.ac, messages.stream());
    messages.pass_on("IQL of " + name);
    levels.uql = UQL(plan.n, plan.ac, rejection_yield, messages.stream());
    messages.pass_on("UQL of " + name);
    return levels;
}

std::string plan_name(Plan plan) {
    return "n=" + std::to_string(plan.n) + ", ac=" + std::to_string(plan.ac);
}

}  // namespace varnoke::plan
