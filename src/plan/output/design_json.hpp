// The JSON documents of `design --json`: like assess's for the plan found,
// or the plan of least inspection; with no plan, "plans" is empty and
// "refusal" says why.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/design.hpp"

namespace varnoke::plan {

nlohmann::ordered_json two_point_design_document(const TwoPointDesignRequest& request,
                                                 const TwoPointDesign& design);
nlohmann::ordered_json least_inspection_document(const LeastInspectionRequest& request,
                                                 const LeastInspectionResult& design);

}  // namespace varnoke::plan
