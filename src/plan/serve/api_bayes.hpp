// The API endpoints of Bayesian acceptance sampling: /api/bayes-plan,
// /api/bayes-infer, /api/bayes-lot and /api/bayes-assess take the options of
// `bayes plan|infer|lot|assess` as query parameters of the same names (aql,
// rql, prior, history, a, b, mode, bf, max-n, max-c, n, d, level, lot, plan)
// and answer with the document that the subcommand's --json prints. A plan
// table no sample reaches is answered, with "plans": [] and "refusal".
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// Adds the four endpoints.
void add_bayes_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
