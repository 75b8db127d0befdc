// The scheme OC on the classroom page's API: /api/standard with the switch
// scheme-oc (and at, the qualities of the table) answers with the document
// of `standard --scheme-oc --json`; without it the endpoint answers as it
// did. The scheme OC as a command (the standard's parameters and at) serves
// the endpoints of its CSV and picture too: /api/scheme-oc-csv and
// /api/scheme-oc-pictures.
#pragma once

#include "plan/commands/scheme_oc.hpp"
#include "plan/serve/api_command.hpp"

namespace varnoke::plan {

ApiCommand<SchemeOcInput, SchemeOcRequest, SchemeOcResult> scheme_oc_command();

// The standard endpoint with the parameters scheme-oc and at added.
ApiEndpoint with_scheme_oc(ApiEndpoint standard);

}  // namespace varnoke::plan
