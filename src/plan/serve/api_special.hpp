// The endpoints of the special plans' commands: /api/sequential-design,
// /api/sequential-curve, /api/chain, /api/chain-design, /api/skiplot,
// /api/csp and /api/csp-design, each taking the command's options as
// parameters of the same names and answering with its --json document.
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

void add_special_plan_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
