#include "plan/commands/standard.hpp"

#include <algorithm>

namespace varnoke::plan {

namespace {

JudgedStandardPlan judge_plan(const StandardRequest& request, const standard::StandardPlan& plan,
                              standard::Inspection inspection) {
    JudgedStandardPlan j{plan, inspection, exact::Model{}, std::nullopt, std::nullopt};
    // Above 10 the AQLs are nonconformities per 100 units: the Poisson model.
    if (request.aql_column > *standard::aql_column(10)) {
        j.model.kind = exact::ModelKind::poisson;
    } else if (request.finite) {
        j.model.kind = exact::ModelKind::hypergeometric;
        j.model.lot = request.lot;
        if (plan.total_sample_size() > request.lot) return j;
    }
    const exact::SamplingPlan p = evaluated_plan(plan);
    j.levels = exact_percent_levels(p, j.model, request.yield, request.yield);
    j.pa_at_aql = evaluate(p, j.model, request.aql).point.pa;
    return j;
}

}  // namespace

exact::SamplingPlan evaluated_plan(const standard::StandardPlan& plan) {
    exact::SamplingPlan out;
    const std::int64_t last_ac = plan.stages.back().ac;
    for (const standard::StandardStage& s : plan.stages)
        out.stages.push_back({s.n, s.ac, std::min<std::int64_t>(s.re, last_ac + 1)});
    return out;
}

std::optional<std::vector<JudgedStandardPlan>> judge_standard(const StandardRequest& request) {
    std::vector<standard::Inspection> inspections = {request.inspection};
    if (request.scheme)
        inspections = {standard::Inspection::normal, standard::Inspection::tightened,
                       standard::Inspection::reduced};
    std::vector<JudgedStandardPlan> judged;
    for (const standard::Inspection i : inspections) {
        const std::optional<standard::StandardPlan> plan =
            standard::look_up({request.lot, request.level, request.aql_column, i, request.stages});
        if (!plan) return std::nullopt;
        judged.push_back(judge_plan(request, *plan, i));
    }
    return judged;
}

}  // namespace varnoke::plan
