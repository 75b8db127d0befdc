// The scheme OC on the classroom page's API: /api/standard with the switch
// scheme-oc (and at, the qualities of the table) answers with the document
// of `standard --scheme-oc --json`; without it the endpoint answers as it
// did.
#pragma once

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// The standard endpoint with the parameters scheme-oc and at added.
ApiEndpoint with_scheme_oc(ApiEndpoint standard);

}  // namespace varnoke::plan
