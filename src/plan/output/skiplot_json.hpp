// The JSON document of `skiplot --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/skiplot.hpp"

namespace varnoke::plan {

nlohmann::ordered_json skiplot_document(const SkipLotRequest& request, const SkipLotResult& result);

}  // namespace varnoke::plan
