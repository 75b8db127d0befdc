#include "plan/requests/variables_plans.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr const char* PARAMETER = "plan";

double m_percent(const std::optional<std::string>& text, const char* parameter) {
    return read_percent(*text, parameter);
}

struct TypedPlan {
    std::int64_t n = 0;
    std::optional<double> k;
};

TypedPlan read_typed_plan(const std::string& argument) {
    const std::size_t comma = argument.find(',');
    const std::string n_text = argument.substr(0, comma);
    TypedPlan typed;
    if (n_text.empty()) refuse(PARAMETER, argument, "a plan by variables is n,k (for example 44,1.311)");
    try {
        typed.n = read_count(n_text, PARAMETER, "sample size");
    } catch (RequestFailure& failure) {
        failure.error.value = argument;
        throw;
    }
    if (typed.n < 2) refuse(PARAMETER, argument, "a plan by variables takes at least 2 measurements");
    if (typed.n > exact::MAX_VARIABLES_SAMPLE)
        refuse(PARAMETER, argument,
               "a plan by variables takes at most " + std::to_string(exact::MAX_VARIABLES_SAMPLE) +
                   " measurements");
    if (comma == std::string::npos) return typed;
    const std::string k_text = argument.substr(comma + 1);
    if (k_text.empty() || k_text.find(',') != std::string::npos)
        refuse(PARAMETER, argument, "a plan by variables is n,k (for example 44,1.311)");
    try {
        typed.k = read_real(k_text, PARAMETER);
    } catch (RequestFailure& failure) {
        failure.error.value = argument;
        failure.error.problem = "k " + k_text + " is not a decimal number";
        throw;
    }
    if (!(std::fabs(*typed.k) <= exact::MAX_ACCEPTABILITY_CONSTANT))
        refuse(PARAMETER, argument, "k lies outside -20 ... 20");
    return typed;
}

bool uses_m_method(const VariablesSetting& setting, bool by_m) {
    return setting.two_limits || by_m;
}

VariablesPlanEntry entry_of(const std::string& argument, const VariablesSetting& setting) {
    const TypedPlan typed = read_typed_plan(argument);
    const bool separate = setting.m_lower_percent.has_value();
    VariablesPlanEntry entry;
    entry.by_m = !typed.k;
    if (typed.k && separate)
        refuse(
            PARAMETER, argument, "with --m-lower and --m-upper a plan is written n alone (the M's are its k)",
            {"", "plan " + argument + ": with separate M's a plan is written n alone (the M's are its k)"});
    if (!typed.k && !setting.m_percent && !separate)
        refuse(
            PARAMETER, argument,
            "a plan by variables is n,k (for example 44,1.311); written n alone it needs its M (--m M)",
            {"", "plan " + argument +
                     ": a plan by variables is n,k (for example 44,1.311); written n alone it needs its M"});
    if (uses_m_method(setting, entry.by_m) && !exact::has_estimate(typed.n, setting.sigma))
        refuse(PARAMETER, argument,
               "with sigma unknown the M-method needs at least 3 measurements (its estimate is not defined "
               "for 2)");
    double k = typed.k ? *typed.k : 0.0;
    if (separate) {
        entry.m_lower = *setting.m_lower_percent / 100.0;
        entry.m_upper = *setting.m_upper_percent / 100.0;
        entry.m = exact::NaN;
        // The k of the larger M, as the total's: what a label of one k would say.
        k = exact::index_of_estimate(std::max(*entry.m_lower, *entry.m_upper), typed.n, setting.sigma);
        entry.label = "n=" + std::to_string(typed.n) + ", M_L=" + short_number(*setting.m_lower_percent) +
                      " %, M_U=" + short_number(*setting.m_upper_percent) + " %";
    } else if (!typed.k) {
        entry.m = *setting.m_percent / 100.0;
        k = exact::index_of_estimate(entry.m, typed.n, setting.sigma);
        if (!(std::fabs(k) <= exact::MAX_ACCEPTABILITY_CONSTANT))
            refuse("m", setting.m_typed, "the plan's k would lie outside -20 ... 20");
        entry.label = "n=" + std::to_string(typed.n) + ", M=" + short_number(*setting.m_percent) + " %";
    } else {
        entry.label = variables_plan_label(typed.n, k);
    }
    const exact::VariablesPlan plan{typed.n, k, setting.sigma};
    if (!separate && typed.k) entry.m = exact::maximum_fraction(plan);
    if (!setting.two_limits) {
        entry.oc = exact::VariablesOc{plan, false, exact::TwoLimitRule{}, CENTRED_SPLIT};
    } else if (separate) {
        entry.oc =
            exact::two_limit_oc(plan, exact::separate_m_rule(*entry.m_lower, *entry.m_upper), setting.split);
    } else {
        entry.oc = exact::two_limit_oc(plan, exact::single_m_rule(entry.m), setting.split);
    }
    return entry;
}

}  // namespace

std::string short_number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string variables_plan_label(std::int64_t n, double k) {
    return "n=" + std::to_string(n) + ", k=" + short_number(k);
}

VariablesSetting read_variables_setting(const VariablesSettingInput& input) {
    VariablesSetting setting;
    setting.sigma = input.known_sigma ? exact::Sigma::known : exact::Sigma::unknown;
    if (input.limits) {
        if (*input.limits == "2") {
            setting.two_limits = true;
        } else if (*input.limits != "1") {
            require_value(*input.limits, "limits");
            refuse("limits", *input.limits, "the number of limits is 1 or 2");
        }
    }
    if (input.split) {
        if (!setting.two_limits)
            refuse("split", *input.split, "--split goes with two limits (--limits 2)",
                   {"", "the share above U goes with two limits"});
        setting.split = read_real(*input.split, "split");
        if (!(setting.split >= 0.0 && setting.split <= 1.0))
            refuse("split", *input.split, "the share of the nonconforming fraction above U lies in 0 ... 1");
    }
    if (input.m) {
        setting.m_percent = m_percent(input.m, "m");
        setting.m_typed = *input.m;
    }
    if (input.m_lower || input.m_upper) {
        const char* given = input.m_lower ? "m-lower" : "m-upper";
        const std::string& value = input.m_lower ? *input.m_lower : *input.m_upper;
        if (!(input.m_lower && input.m_upper))
            refuse(given, value, "--m-lower and --m-upper go together",
                   {"", "M_L and M_U go together: give both"});
        if (input.m)
            refuse(given, value, "separate M's exclude --m",
                   {"", "separate M's exclude one M: leave M empty"});
        if (!setting.two_limits)
            refuse(given, value, "separate M's go with two limits (--limits 2)",
                   {"", "separate M's go with two limits"});
        setting.m_lower_percent = m_percent(input.m_lower, "m-lower");
        setting.m_upper_percent = m_percent(input.m_upper, "m-upper");
    }
    return setting;
}

std::vector<VariablesPlanEntry> read_variables_plans(const std::vector<std::string>& arguments,
                                                     const VariablesSetting& setting) {
    if (arguments.empty()) refuse(PARAMETER, "", "a plan is required (n,k, for example 44,1.311)");
    if (arguments.size() > MAX_VARIABLES_PLANS)
        refuse(PARAMETER, "", "at most " + std::to_string(MAX_VARIABLES_PLANS) + " plans in one call");
    std::vector<VariablesPlanEntry> plans;
    bool any_by_m = false;
    for (const std::string& argument : arguments) {
        plans.push_back(entry_of(argument, setting));
        any_by_m = any_by_m || plans.back().by_m;
    }
    if (setting.m_percent && !any_by_m)
        refuse("m", setting.m_typed, "every plan has its k; a plan given by its M is written n alone");
    return plans;
}

VariablesPlanEntry read_one_variables_plan(const std::vector<std::string>& arguments,
                                           const VariablesSetting& setting) {
    if (arguments.size() > 1) refuse(PARAMETER, arguments[1], "one plan only (n,k)");
    return read_variables_plans(arguments, setting).front();
}

}  // namespace varnoke::plan
