// What `variables decide` is asked, as typed and as checked: the plan, the
// limits, sigma if it is known, and the lot's measurements (their text, from
// a file or standard input, read by variables_measurements.hpp) or their
// summary (--mean and --sd).
//
// One limit (--lower or --upper): a plan n,k decides by the k-method, a
// plan n with --m by the M-method. Two limits: the M-method with the plan's
// M (or --m, or --m-lower and --m-upper). --sigma S gives the known sigma:
// the indices use it, and a sample standard deviation (given or computed)
// is shown but not used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/variables/lot_decision.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/variables_plans.hpp"

namespace varnoke::plan {

struct VariablesDecideInput {
    std::vector<std::string> plan;     // one plan
    std::optional<std::string> data;   // the measurements' text
    std::string data_source;           // its name in messages: the file, "standard input"; empty for the API
    std::optional<std::string> mean;   // --mean X: a summary instead of measurements
    std::optional<std::string> sd;     // --sd S
    std::optional<std::string> sigma;  // --sigma S: sigma known
    std::optional<std::string> lower;  // --lower L
    std::optional<std::string> upper;  // --upper U
    std::optional<std::string> m;
    std::optional<std::string> m_lower;
    std::optional<std::string> m_upper;
    std::optional<std::string> column;  // --column C: the CSV column, by name or number
};

struct VariablesDecideRequest {
    VariablesPlanEntry plan;
    VariablesSetting setting;
    std::optional<double> sigma_value;  // sigma known
    exact::LotLimits limits;
    std::vector<double> values;  // the measurements; empty with a summary
    std::optional<double> mean;  // the summary's
    std::optional<double> sd;    // the summary's (with sigma known, optional)
    exact::LotCriterion criterion;
};

// Refuses a plan as read_one_variables_plan does, no limit, L >= U, a
// --sigma or --sd that is not a positive (--sd: non-negative) number,
// measurements and a summary together or neither, --mean without --sd
// when sigma is unknown, --sd or --column without what they go with, bad
// data (variables_measurements.hpp), and a lot whose number of
// measurements is not the plan's n.
Checked<VariablesDecideRequest> check_variables_decide(const VariablesDecideInput& input);

}  // namespace varnoke::plan
