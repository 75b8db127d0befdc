// The JSON documents of `bayes plan|infer|lot|assess --json`. Qualities are in
// percent; probabilities as numbers from 0 to 1, each with its natural log
// ("log_p_below_aql", ...) where it can be too small for a double; Bayes
// factors as "bf" (null where the factor passes the largest double) and
// "log_bf", the natural log, always given. Every document starts with the
// AQL, the RQL and the prior.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/bayes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json bayes_plan_document(const BayesPlanRequest& request, const BayesPlanResult& result);
nlohmann::ordered_json bayes_infer_document(const BayesInferRequest& request,
                                            const BayesInference& inference);
nlohmann::ordered_json bayes_lot_document(const BayesLotRequest& request, const BayesLot& lot);
nlohmann::ordered_json bayes_assess_document(const BayesAssessRequest& request,
                                             const BayesAssessment& assessment);

// The reading of a Bayes factor for p < RQL against p >= RQL, on the scale of
// Lee and Wagenmakers (2013), after Jeffreys (1961): "moderate evidence for
// p < RQL", "no evidence either way", ...
std::string evidence_reading(double log_bayes_factor);

}  // namespace varnoke::plan
