// The JSON document of `assess --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/assess.hpp"

namespace varnoke::plan {

nlohmann::ordered_json assess_document(const AssessRequest& request, const Judgement& judgement);

}  // namespace varnoke::plan
