// Plans by variables as they are typed, and the setting they are judged
// in: sigma known or unknown, one limit or two, where the process sits
// between two limits, and the M-method's M where it is given instead of k.
//
// A plan is one argument `n,k` (44,1.311): n measurements, 2 ... 100000,
// and the acceptability constant k, a decimal number with |k| <= 20. With
// --m M (percent) a plan may be written `n` alone: it is the plan whose M
// with one limit is M, its k found from M. With two limits and separate
// M's (--m-lower, --m-upper, percent) a plan is `n` alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/variables/variables_oc.hpp"
#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::plan {

// The share of the nonconforming fraction above U when two limits are
// judged and nothing is said: the process centred between the limits.
constexpr double CENTRED_SPLIT = 0.5;

struct VariablesSettingInput {
    bool known_sigma = false;            // --known-sigma
    std::optional<std::string> limits;   // --limits 1|2
    std::optional<std::string> split;    // --split F: two limits, the share of p above U
    std::optional<std::string> m;        // --m M, percent
    std::optional<std::string> m_lower;  // --m-lower, percent, two limits
    std::optional<std::string> m_upper;  // --m-upper
};

struct VariablesSetting {
    exact::Sigma sigma = exact::Sigma::unknown;
    bool two_limits = false;
    double split = CENTRED_SPLIT;
    std::optional<double> m_percent;
    std::string m_typed;                    // --m as typed, for messages
    std::optional<double> m_lower_percent;  // both or neither
    std::optional<double> m_upper_percent;
};

// Refuses (naming the option) --limits other than 1 or 2, --split without
// two limits or outside 0 ... 1, an M outside (0, 100), --m-lower without
// --m-upper or with --m, separate M's with one limit.
VariablesSetting read_variables_setting(const VariablesSettingInput& input);

struct VariablesPlanEntry {
    std::string label;      // "n=44, k=1.311", "n=44, M=2.5 %", "n=20, M_L=1 %, M_U=5 %"
    exact::VariablesOc oc;  // the plan, its k, and the two-limit rule
    bool by_m = false;      // written n alone, k from the M
    // The plan's M with one limit, as a fraction (NaN where the estimator is
    // not defined: sigma unknown, n = 2); with separate M's NaN.
    double m = 0.0;
    std::optional<double> m_lower;  // the separate M's, fractions
    std::optional<double> m_upper;
};

// The most plans of one call (as for attribute plans: each has a line style).
constexpr std::size_t MAX_VARIABLES_PLANS = 8;

// The plans of the arguments, in order, in the setting; refuses (parameter
// "plan") a malformed plan, n outside 2 ... 100000, |k| above 20, n alone
// without an M, --m without a plan written n alone, n = 2 with sigma
// unknown where the M-method is used, no plan or more than
// MAX_VARIABLES_PLANS.
std::vector<VariablesPlanEntry> read_variables_plans(const std::vector<std::string>& arguments,
                                                     const VariablesSetting& setting);

// Exactly one plan.
VariablesPlanEntry read_one_variables_plan(const std::vector<std::string>& arguments,
                                           const VariablesSetting& setting);

// "n=44, k=1.311": k with the digits it needs (%.10g).
std::string variables_plan_label(std::int64_t n, double k);

// A number as the labels write it: %.10g.
std::string short_number(double value);

}  // namespace varnoke::plan
