// The JSON document of `standard --json`: the plan as printed and as
// evaluated in curve's shape, the look-up's notes, the levels and Pa at the
// AQL; with --scheme one such object per inspection.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "plan/commands/standard.hpp"

namespace varnoke::plan {

nlohmann::ordered_json standard_document(const StandardRequest& request,
                                         const std::vector<JudgedStandardPlan>& plans);

}  // namespace varnoke::plan
