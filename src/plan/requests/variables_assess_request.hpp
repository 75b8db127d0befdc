// What `variables assess` and `variables design` are asked, as typed and as
// checked: the producer's and the consumer's risk points (as for attribute
// plans, risk_points.hpp), the setting, and for assess the plan.
#pragma once

#include <string>
#include <vector>

#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"
#include "plan/requests/variables_plans.hpp"

namespace varnoke::plan {

struct VariablesAssessInput {
    std::vector<std::string> plan;  // one plan
    VariablesSettingInput setting;
    RiskInput risks;
};

struct VariablesAssessRequest {
    VariablesSetting setting;
    VariablesPlanEntry plan;
    RiskPoints risks;
};

Checked<VariablesAssessRequest> check_variables_assess(const VariablesAssessInput& input);

struct VariablesDesignInput {
    VariablesSettingInput setting;  // without M: a design finds its own
    RiskInput risks;
};

struct VariablesDesignRequest {
    VariablesSetting setting;
    RiskPoints risks;
};

// Refuses what read_variables_setting and read_risk_points refuse, and an M
// (--m, --m-lower, --m-upper): the design finds the plan's M.
Checked<VariablesDesignRequest> check_variables_design(const VariablesDesignInput& input);

}  // namespace varnoke::plan
