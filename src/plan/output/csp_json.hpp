// The JSON documents of `csp --json` and `csp design --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/csp.hpp"

namespace varnoke::plan {

nlohmann::ordered_json csp_document(const CspRequest& request, const CspResult& result);
nlohmann::ordered_json csp_design_document(const CspDesignRequest& request, const CspDesignResult& result);

}  // namespace varnoke::plan
