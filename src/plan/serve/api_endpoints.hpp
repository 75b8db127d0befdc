// The JSON API of the classroom page: one endpoint per command, taking the
// command's options as query parameters of the same names (plan, lot,
// poisson, yield, ...) and answering with the document that the command's
// --json prints. Requests are checked by the commands' own checks, so a bad
// request is refused with the same message, naming the same parameter.
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

std::vector<ApiEndpoint> api_endpoints();

}  // namespace varnoke::plan
