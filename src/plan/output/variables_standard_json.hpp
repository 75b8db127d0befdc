// The JSON document of `standard --variables --json`: the plan as the table
// gives it (n, k and M, each with the table it comes from or marked
// computed), the look-up's notes, the plan as the variables commands read
// it, the levels and Pa at the AQL; with --scheme one such object per
// inspection.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "plan/commands/variables_standard.hpp"

namespace varnoke::plan {

nlohmann::ordered_json variables_standard_document(const VariablesStandardRequest& request,
                                                   const std::vector<JudgedVariablesPlan>& plans);

}  // namespace varnoke::plan
