#include "plan/commands/design.hpp"

#include "numerics/exact/attributes/search/plan_search.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

// A designed plan is one that every command reads back.
static_assert(exact::MAX_DESIGN_SAMPLE == MAX_COUNT);

TwoPointDesign design_two_point(const TwoPointDesignRequest& request) {
    exact::DesignProblem problem;
    problem.p1 = request.risks.aql_percent / 100.0;
    problem.p2 = request.risks.uql_percent / 100.0;
    problem.alpha = request.risks.alpha;
    problem.beta = request.risks.beta;
    problem.model = request.model;
    problem.stages = request.stages;
    problem.largest_sample = MAX_COUNT;
    const exact::Design found = exact::design_plan(problem);
    TwoPointDesign result;
    result.status = found.status;
    if (found.status != exact::SearchStatus::found) return result;
    result.plan = NamedPlan{found.plan, plan_label(found.plan)};
    result.judgement = judge(*result.plan, request.model, request.risks);
    return result;
}

LeastInspectionResult design_least_inspection(const LeastInspectionRequest& request) {
    const exact::LeastInspectionProblem problem{request.model.kind, request.lot,
                                                request.process_average_percent / 100.0,
                                                static_cast<std::size_t>(request.stages)};
    LeastInspectionResult result;
    result.design =
        request.ltpd_percent
            ? exact::least_inspection_for_ltpd(problem, *request.ltpd_percent / 100.0, request.beta)
            : exact::least_inspection_for_aoql(problem, request.aoql_percent / 100.0);
    if (result.design.status == exact::SearchStatus::found) result.label = plan_label(result.design.plan);
    return result;
}

}  // namespace varnoke::plan
