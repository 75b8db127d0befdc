#include "plan/requests/variables_curve_request.hpp"

#include "plan/requests/curve_request.hpp"
#include "plan/requests/model.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

double read_variables_yield(const std::string& text) {
    const double yield = read_real(text, "yield");
    if (!(yield > 0.5 && yield < 1.0))
        refuse("yield", text, "the yield fraction is outside (0.5, 1)",
               {"", "give a yield fraction above 0.5 and below 1"});
    return yield;
}

std::int64_t read_variables_lot(const std::string& text, const std::vector<VariablesPlanEntry>& plans) {
    const std::int64_t lot = read_lot_size(text, "lot-size");
    for (const VariablesPlanEntry& plan : plans) {
        if (plan.oc.plan.n > lot)
            refuse("lot-size", text,
                   "plan " + plan.label + " takes " + std::to_string(plan.oc.plan.n) +
                       " units, more than the lot",
                   {"", "plan " + plan.label + " takes " + std::to_string(plan.oc.plan.n) +
                            " units, more than a lot of " + text});
    }
    return lot;
}

Checked<VariablesCurveRequest> check_variables_curve(const VariablesCurveInput& input) {
    return checked([&] {
        VariablesCurveRequest request;
        request.setting = read_variables_setting(input.setting);
        request.plans = read_variables_plans(input.plans, request.setting);
        if (input.yield) request.yield_fraction = read_variables_yield(*input.yield);
        if (input.at) {
            request.at_percent = read_percent_list(*input.at, "at");
            if (request.at_percent.size() > MAX_AT_POINTS)
                refuse("at", "", "at most " + std::to_string(MAX_AT_POINTS) + " percents in one list");
            for (const double p : request.at_percent) {
                if (!(p >= 0.0 && p <= 100.0)) refuse("at", *input.at, "every percent must lie in 0 ... 100");
            }
        }
        if (input.lot_size) request.lot_size = read_variables_lot(*input.lot_size, request.plans);
        for (const std::string& text : input.attribute) {
            std::vector<NamedPlan> plans;
            try {
                plans = read_plans({text});
            } catch (RequestFailure& failure) {
                failure.error.parameter = "attribute";
                throw;
            }
            request.attribute_plans.push_back(plans.front());
        }
        if (request.plans.size() + request.attribute_plans.size() > MAX_VARIABLES_PLANS)
            refuse("attribute", "",
                   "at most " + std::to_string(MAX_VARIABLES_PLANS) + " plans of both kinds in one call");
        if (request.lot_size)
            refuse_plans_beyond_lot(*request.lot_size, request.attribute_plans, "lot-size", *input.lot_size);
        return request;
    });
}

}  // namespace varnoke::plan
