#include "plan/requests/assess_request.hpp"

#include "plan/requests/work_limit.hpp"

namespace varnoke::plan {

Checked<AssessRequest> check_assess(const AssessInput& input) {
    return checked([&] {
        AssessRequest request;
        request.plan = read_one_plan(input.plan);
        request.model = read_model(input.model, {request.plan});
        request.risks = read_risk_points(input.risks);
        // The two points and the three levels.
        refuse_work_beyond_limit({request.plan}, request.model,
                                 [](const NamedPlan&) { return 2 + LEVEL_OC_EVALUATIONS; });
        return request;
    });
}

}  // namespace varnoke::plan
