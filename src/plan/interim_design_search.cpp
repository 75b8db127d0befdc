// INTERIM: the single binomial search of this directory, until the numerics
// library's design search is merged. Delete this file then.
#include "plan/design_search.hpp"
#include "plan/plan_design.hpp"

namespace varnoke::plan {

DesignOutcome find_design(const DesignSpec& spec) {
    DesignOutcome outcome;
    if (spec.model.kind != ModelKind::binomial || spec.stages != 1) {
        outcome.refusal = "this build designs single binomial plans only";
        return outcome;
    }
    const std::optional<Design> design =
        design_plan(DesignRequest{.p1 = spec.p1, .p2 = spec.p2, .alpha = spec.alpha, .beta = spec.beta});
    if (!design) {
        outcome.refusal = "no plan with n <= 100000 meets both risk points";
        return outcome;
    }
    SamplingPlan plan;
    plan.stages.push_back(Stage{design->plan.n, design->plan.ac, design->plan.ac + 1});
    outcome.plan = plan;
    return outcome;
}

}  // namespace varnoke::plan
