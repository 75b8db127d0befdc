#include "plan/requests/variables_assess_request.hpp"

namespace varnoke::plan {

Checked<VariablesAssessRequest> check_variables_assess(const VariablesAssessInput& input) {
    return checked([&] {
        VariablesAssessRequest request;
        request.setting = read_variables_setting(input.setting);
        request.plan = read_one_variables_plan(input.plan, request.setting);
        request.risks = read_risk_points(input.risks);
        return request;
    });
}

Checked<VariablesDesignRequest> check_variables_design(const VariablesDesignInput& input) {
    return checked([&] {
        const VariablesSettingInput& s = input.setting;
        for (const auto& [name, value] :
             {std::pair{"m", s.m}, {"m-lower", s.m_lower}, {"m-upper", s.m_upper}}) {
            if (value)
                refuse(name, *value, "a design finds the plan's M; it takes no --" + std::string(name),
                       {"", "a design finds the plan's M: leave it empty"});
        }
        VariablesDesignRequest request;
        request.setting = read_variables_setting(s);
        request.risks = read_risk_points(input.risks);
        return request;
    });
}

}  // namespace varnoke::plan
