// /api/conventions: what the classroom page takes from the program instead of
// keeping copies of its own: the standard's preferred AQLs, inspection levels
// and inspections, the plans' line styles of every picture, the rule of the
// percent texts, the most plans of one request, and the words for the
// quality of each model.
#pragma once

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

ApiEndpoint conventions_endpoint();

}  // namespace varnoke::plan
