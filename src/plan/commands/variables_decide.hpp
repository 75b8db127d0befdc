// The variables decide command without its command line: the lot's summary
// from its measurements (or as given), and the decision of the plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/variables/lot_decision.hpp"
#include "plan/requests/variables_decide_request.hpp"

namespace varnoke::plan {

struct VariablesLot {
    std::int64_t n = 0;
    double mean = 0.0;
    std::optional<double> sd;  // the sample's s: computed, or given; none with a summary without it
    bool all_equal = false;    // every measurement the same
};

// The mean and s of measurements (at least 2): the mean of long double
// sums, s = sqrt(sum (x - mean)^2 / (n - 1)) about it; all equal values give
// their value and s = 0 exactly.
VariablesLot summarise_lot(const std::vector<double>& values);

struct VariablesDecision {
    VariablesLot lot;
    double spread = 0.0;  // sigma, or s
    exact::LotDecision decision;
    std::vector<std::string> notes;  // what needs saying: a zero spread
};

VariablesDecision decide_variables(const VariablesDecideRequest& request);

}  // namespace varnoke::plan
