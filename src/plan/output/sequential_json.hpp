// The JSON documents of `sequential design --json` and `sequential curve
// --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/sequential.hpp"

namespace varnoke::plan {

nlohmann::ordered_json sequential_design_document(const SequentialRequest& request,
                                                  const SequentialResult& result);
nlohmann::ordered_json sequential_curve_document(const SequentialRequest& request,
                                                 const SequentialResult& result);

}  // namespace varnoke::plan
