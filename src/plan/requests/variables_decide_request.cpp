#include "plan/requests/variables_decide_request.hpp"

#include "plan/requests/value_text.hpp"
#include "plan/requests/variables_measurements.hpp"

namespace varnoke::plan {

namespace {

double positive(const std::string& text, const char* parameter, const char* what, const char* page_what) {
    const double value = read_real(text, parameter);
    if (!(value > 0.0))
        refuse(parameter, text, std::string(what) + " must be above 0",
               {"", std::string(page_what) + " must be above 0"});
    return value;
}

exact::LotLimits read_limits(const VariablesDecideInput& input) {
    exact::LotLimits limits;
    if (input.lower) limits.lower = read_real(*input.lower, "lower");
    if (input.upper) limits.upper = read_real(*input.upper, "upper");
    if (!limits.lower && !limits.upper)
        refuse("upper", "", "a limit is required: --lower L, --upper U, or both",
               {"", "give a limit on the measurement: the lower L, the upper U, or both"});
    if (limits.lower && limits.upper && !(*limits.lower < *limits.upper))
        refuse("lower", *input.lower, "the lower limit must be below --upper " + *input.upper,
               {"", "the lower limit must be below the upper limit U (" + *input.upper + ")"});
    return limits;
}

VariablesSetting setting_of(const VariablesDecideInput& input, bool two_limits) {
    for (const auto& [name, value] : {std::pair{"m-lower", input.m_lower}, {"m-upper", input.m_upper}}) {
        if (value && !two_limits)
            refuse(name, *value, "separate M's go with two limits: give --lower and --upper",
                   {"", "separate M's go with two limits: give L and U"});
    }
    VariablesSettingInput setting;
    setting.known_sigma = input.sigma.has_value();
    setting.limits = two_limits ? "2" : "1";
    setting.m = input.m;
    setting.m_lower = input.m_lower;
    setting.m_upper = input.m_upper;
    return read_variables_setting(setting);
}

}  // namespace

Checked<VariablesDecideRequest> check_variables_decide(const VariablesDecideInput& input) {
    return checked([&] {
        VariablesDecideRequest request;
        request.limits = read_limits(input);
        const bool two_limits = request.limits.lower && request.limits.upper;
        request.setting = setting_of(input, two_limits);
        request.plan = read_one_variables_plan(input.plan, request.setting);
        if (input.sigma)
            request.sigma_value = positive(*input.sigma, "sigma", "the known sigma", "the known \u03c3");
        if (input.data && input.mean) {
            // The API gives its measurements as data, with no file to name.
            const std::string source = input.data_source.empty()
                                           ? std::string("are given as ") + MEASUREMENTS_PARAMETER
                                           : "come from " + input.data_source;
            refuse("mean", *input.mean,
                   "the measurements " + source + "; --mean and --sd are a summary instead",
                   {"", "the measurements and their summary exclude each other: give one"});
        }
        if (input.sd && !input.mean && !input.data)
            refuse("sd", *input.sd, "--sd goes with --mean", {"", "s goes with the mean of a summary"});
        if (input.data) {
            if (input.sd)
                refuse("sd", *input.sd, "--sd goes with --mean, not with measurements",
                       {"", "s goes with a summary; the measurements' own s is computed"});
            request.values = read_measurements(*input.data, input.column, input.data_source);
            const auto count = static_cast<std::int64_t>(request.values.size());
            if (count != request.plan.oc.plan.n) {
                const std::string problem = "the lot has " + std::to_string(count) +
                                            " measurements, the plan " + request.plan.label + " takes " +
                                            std::to_string(request.plan.oc.plan.n);
                refuse(MEASUREMENTS_PARAMETER, input.data_source, problem, {"", problem});
            }
        } else if (input.mean) {
            if (input.column)
                refuse("column", *input.column, "--column goes with a CSV file of measurements",
                       {"", "a column goes with measurements in CSV"});
            request.mean = read_real(*input.mean, "mean");
            if (input.sd) {
                request.sd = read_real(*input.sd, "sd");
                if (!(*request.sd >= 0.0))
                    refuse("sd", *input.sd, "the standard deviation must be at least 0",
                           {"", "the standard deviation s must be at least 0"});
            } else if (!input.sigma) {
                refuse("mean", *input.mean,
                       "with sigma unknown --mean needs --sd S (the sample standard deviation), or give the "
                       "known "
                       "sigma with --sigma",
                       {"sd",
                        "with \u03c3 unknown a summary needs s, the sample standard deviation (or give the "
                        "known \u03c3)"});
            }
        } else {
            refuse(MEASUREMENTS_PARAMETER, "",
                   "the measurements are required: a file, - for standard input, or --mean X with --sd S",
                   {"", "paste the measurements, one number a line, or give their summary"});
        }
        if (!two_limits && !request.plan.by_m) {
            request.criterion = exact::LotCriterion{exact::LotRule::k_method, request.plan.oc.plan.k, {}};
        } else if (!two_limits) {
            request.criterion =
                exact::LotCriterion{exact::LotRule::m_method, 0.0, exact::single_m_rule(request.plan.m)};
        } else {
            request.criterion = exact::LotCriterion{exact::LotRule::m_method, 0.0, request.plan.oc.rule};
        }
        return request;
    });
}

}  // namespace varnoke::plan
