// What `assess` is asked, as typed and as checked: one plan, its model and
// the two risk points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/requests/model.hpp"
#include "plan/requests/percent_advice.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

struct AssessInput {
    std::vector<std::string> plan;  // one plan, in any of its forms
    ModelInput model;
    RiskInput risks;
};

struct AssessRequest {
    NamedPlan plan;
    exact::Model model;
    RiskPoints risks;
    std::optional<PercentAdvice> advice;
};

// Also refuses (beyond_work_limit) a plan whose OC would need more work
// than COMMAND_WORK_LIMIT (work_limit.hpp).
Checked<AssessRequest> check_assess(const AssessInput& input);

}  // namespace varnoke::plan
