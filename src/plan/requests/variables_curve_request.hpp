// What `variables curve` is asked, as typed and as checked: the plans by
// variables and their setting, the yield of the levels, the qualities of
// the table, the lot size of rectifying inspection, and attribute plans to
// set beside them (binomial).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/variables_plans.hpp"

namespace varnoke::plan {

constexpr double VARIABLES_DEFAULT_YIELD = 0.95;

struct VariablesCurveInput {
    std::vector<std::string> plans;
    VariablesSettingInput setting;
    std::optional<std::string> yield;     // in (0.5, 1)
    std::optional<std::string> at;        // "P,P,...": the OC at these percents instead of the grid
    std::optional<std::string> lot_size;  // rectifying inspection
    std::vector<std::string> attribute;   // attribute plans, N/AC or n/ac/re+..., one an option
};

struct VariablesCurveRequest {
    VariablesSetting setting;
    std::vector<VariablesPlanEntry> plans;
    double yield_fraction = VARIABLES_DEFAULT_YIELD;
    std::vector<double> at_percent;  // empty: the automatic grid and the level rows
    std::optional<std::int64_t> lot_size;
    std::vector<NamedPlan> attribute_plans;
};

// Refuses as read_variables_setting and read_variables_plans do, a yield
// outside (0.5, 1), --at outside 0 ... 100 or with more than MAX_AT_POINTS,
// a lot smaller than a plan's sample, more plans of both kinds than
// MAX_VARIABLES_PLANS.
Checked<VariablesCurveRequest> check_variables_curve(const VariablesCurveInput& input);

// The yield of the levels (--yield Y, 0.5 < Y < 1), shared by the commands
// that take one.
double read_variables_yield(const std::string& text);

// The lot size of rectifying inspection: at least every plan's n.
std::int64_t read_variables_lot(const std::string& text, const std::vector<VariablesPlanEntry>& plans);

}  // namespace varnoke::plan
