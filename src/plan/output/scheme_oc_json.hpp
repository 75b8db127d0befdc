// The JSON document of `standard --scheme-oc` (and of /api/standard with
// scheme-oc): the two plans as `standard --json` gives each, the rules, and
// "scheme" {"points": [{"percent", "pa", "asn", "normal", "tightened", ...}],
// "levels": {"aql", "iql", "uql"}} for the chain of normal and tightened
// inspection, with the single plan of the same two risk points.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/scheme_oc.hpp"

namespace varnoke::plan {

nlohmann::ordered_json scheme_oc_document(const SchemeOcRequest& request, const SchemeOcResult& result);

}  // namespace varnoke::plan
