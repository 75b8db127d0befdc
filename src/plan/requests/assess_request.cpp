#include "plan/requests/assess_request.hpp"

namespace varnoke::plan {

Checked<AssessRequest> check_assess(const AssessInput& input) {
    return checked([&] {
        AssessRequest request;
        request.plan = read_one_plan(input.plan);
        request.model = read_model(input.model, {request.plan});
        request.risks = read_risk_points(input.risks);
        return request;
    });
}

}  // namespace varnoke::plan
