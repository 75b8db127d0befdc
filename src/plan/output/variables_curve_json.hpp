// The JSON document of `variables curve --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/variables_curve.hpp"

namespace varnoke::plan {

nlohmann::ordered_json variables_curve_document(const VariablesCurveRequest& request,
                                                const VariablesCurveResult& result);

}  // namespace varnoke::plan
