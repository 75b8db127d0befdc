// The JSON API of plans by variables: /api/variables-curve, /assess,
// /design and /decide, one per command of `varnoke-plan variables`, with
// the command's options as parameters of the same names (plans as repeated
// `plan`, the switch `known-sigma=1`), each answering the document that the
// command's --json prints. /api/variables-decide takes the measurements as
// `data`: the text of a measurements file (one number a line, %0A between
// lines; a CSV text with `column`), which may come in several `data`
// parameters, joined in order, to pass the length bound of one value.
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// Appends the four endpoints.
void add_variables_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
