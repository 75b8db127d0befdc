// The JSON documents of `chain --json` and `chain design --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/chain.hpp"

namespace varnoke::plan {

nlohmann::ordered_json chain_document(const ChainRequest& request, const ChainResult& result);
// With "refusal" and no plan when none meets the points.
nlohmann::ordered_json chain_design_document(const ChainDesignRequest& request,
                                             const ChainDesignResult& result);

}  // namespace varnoke::plan
