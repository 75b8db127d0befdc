// The JSON document of `variables decide --json`, and the sentence that
// says which rule decided.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "plan/commands/variables_decide.hpp"

namespace varnoke::plan {

// "Q_L = 1.4 >= k = 1.309", "p^L + p^U = 2.322 % > M = 2.265 %", ...
std::string decision_reason(const VariablesDecideRequest& request, const VariablesDecision& decision);

nlohmann::ordered_json variables_decide_document(const VariablesDecideRequest& request,
                                                 const VariablesDecision& decision);

}  // namespace varnoke::plan
