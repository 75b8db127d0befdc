// The API endpoints of Bayesian acceptance sampling: /api/bayes-plan,
// /api/bayes-infer, /api/bayes-lot and /api/bayes-assess take the options of
// `bayes plan|infer|lot|assess` as query parameters of the same names (aql,
// rql, prior, history, a, b, mode, bf, max-n, max-c, n, d, level, lot, plan)
// and answer with the document that the subcommand's --json prints. A plan
// table no sample reaches is answered, with "plans": [] and "refusal". The
// commands (how a query becomes each one's input) serve the endpoints of
// their CSV and pictures too.
#pragma once

#include <vector>

#include "plan/commands/bayes.hpp"
#include "plan/serve/api_command.hpp"

namespace varnoke::plan {

ApiCommand<BayesPlanInput, BayesPlanRequest, BayesPlanResult> bayes_plan_command();
ApiCommand<BayesInferInput, BayesInferRequest, BayesInference> bayes_infer_command();
ApiCommand<BayesLotInput, BayesLotRequest, BayesLot> bayes_lot_command();
ApiCommand<BayesAssessInput, BayesAssessRequest, BayesAssessment> bayes_assess_command();

// Adds the four endpoints.
void add_bayes_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
