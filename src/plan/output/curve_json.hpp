// The JSON document of `curve --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/curve.hpp"

namespace varnoke::plan {

nlohmann::ordered_json curve_document(const CurveRequest& request, const CurveResult& result);

}  // namespace varnoke::plan
