#include "plan/serve/api_variables.hpp"

#include <optional>
#include <string>

#include "plan/output/variables_assess_json.hpp"
#include "plan/output/variables_curve_json.hpp"
#include "plan/output/variables_decide_json.hpp"

namespace varnoke::plan {

namespace {

VariablesSettingInput setting_input(const Query& query) {
    VariablesSettingInput setting;
    setting.known_sigma = read_switch(query, "known-sigma");
    setting.limits = optional_value(query, "limits");
    setting.split = optional_value(query, "split");
    setting.m = optional_value(query, "m");
    setting.m_lower = optional_value(query, "m-lower");
    setting.m_upper = optional_value(query, "m-upper");
    return setting;
}

const std::vector<ApiParameter> SETTING_PARAMETERS{{"known-sigma"}, {"limits"}, {"split"}};
const std::vector<ApiParameter> M_PARAMETERS{{"m"}, {"m-lower"}, {"m-upper"}};

}  // namespace

ApiCommand<VariablesCurveInput, VariablesCurveRequest, VariablesCurveResult> variables_curve_command() {
    return {"variables-curve",
            joined({{{"plan", true}},
                    SETTING_PARAMETERS,
                    M_PARAMETERS,
                    {{"yield"}, {"at"}, {"lot-size"}, {"attribute", true}}}),
            false,
            [](const Query& query) {
                VariablesCurveInput input;
                input.plans = values_of(query, "plan");
                input.setting = setting_input(query);
                input.yield = optional_value(query, "yield");
                input.at = optional_value(query, "at");
                input.lot_size = optional_value(query, "lot-size");
                input.attribute = values_of(query, "attribute");
                return input;
            },
            check_variables_curve,
            compute_variables_curve};
}

ApiCommand<VariablesAssessInput, VariablesAssessRequest, VariablesJudgement> variables_assess_command() {
    return {
        "variables-assess",
        joined({{{"plan", true}}, SETTING_PARAMETERS, M_PARAMETERS, risk_parameters()}),
        false,
        [](const Query& query) {
            return VariablesAssessInput{values_of(query, "plan"), setting_input(query), risk_input(query)};
        },
        check_variables_assess,
        assess_variables};
}

// A search over n, with two limits and sigma unknown an integration at
// every step: marked long-running.
ApiCommand<VariablesDesignInput, VariablesDesignRequest, VariablesDesignResult> variables_design_command() {
    return {"variables-design",
            joined({SETTING_PARAMETERS, risk_parameters()}),
            true,
            [](const Query& query) {
                return VariablesDesignInput{setting_input(query), risk_input(query)};
            },
            check_variables_design,
            design_variables};
}

ApiCommand<VariablesDecideInput, VariablesDecideRequest, VariablesDecision> variables_decide_command() {
    return {"variables-decide",
            joined({{{"plan", true}, {"data", true}},
                    M_PARAMETERS,
                    {{"mean"}, {"sd"}, {"sigma"}, {"lower"}, {"upper"}, {"column"}}}),
            false,
            [](const Query& query) {
                VariablesDecideInput input;
                input.plan = values_of(query, "plan");
                const std::vector<std::string> data = values_of(query, "data");
                if (!data.empty()) {
                    input.data.emplace();
                    for (const std::string& part : data)
                        *input.data += part;
                }
                input.mean = optional_value(query, "mean");
                input.sd = optional_value(query, "sd");
                input.sigma = optional_value(query, "sigma");
                input.lower = optional_value(query, "lower");
                input.upper = optional_value(query, "upper");
                input.m = optional_value(query, "m");
                input.m_lower = optional_value(query, "m-lower");
                input.m_upper = optional_value(query, "m-upper");
                input.column = optional_value(query, "column");
                return input;
            },
            check_variables_decide,
            decide_variables};
}

void add_variables_endpoints(std::vector<ApiEndpoint>& endpoints) {
    endpoints.push_back(document_endpoint(variables_curve_command(), variables_curve_document));
    endpoints.push_back(document_endpoint(variables_assess_command(), variables_assess_document));
    endpoints.push_back(document_endpoint(variables_design_command(), variables_design_document));
    endpoints.push_back(document_endpoint(variables_decide_command(), variables_decide_document));
}

}  // namespace varnoke::plan
