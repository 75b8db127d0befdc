#include "plan/serve/api_bayes.hpp"

#include <string>
#include <utility>

#include "plan/output/bayes_json.hpp"

namespace varnoke::plan {

namespace {

BayesPriorInput prior_input(const Query& query) {
    return BayesPriorInput{optional_value(query, "aql"),   optional_value(query, "rql"),
                           optional_value(query, "prior"), optional_value(query, "history"),
                           optional_value(query, "a"),     optional_value(query, "b"),
                           optional_value(query, "mode")};
}

BayesSampleInput sample_input(const Query& query) {
    return BayesSampleInput{optional_value(query, "n"), optional_value(query, "d")};
}

const std::vector<ApiParameter> PRIOR_PARAMETERS{{"aql"}, {"rql"}, {"prior"}, {"history"},
                                                 {"a"},   {"b"},   {"mode"}};

}  // namespace

// A table of plans searches up to 10^7 units for each of up to 1001
// acceptance numbers; a lot's sums run over up to 10^8 counts, a plan's
// over up to 10^7 outcomes: those three are long-running.
ApiCommand<BayesPlanInput, BayesPlanRequest, BayesPlanResult> bayes_plan_command() {
    return {"bayes-plan",
            joined({PRIOR_PARAMETERS, {{"bf"}, {"max-n"}, {"max-c"}}}),
            true,
            [](const Query& query) {
                return BayesPlanInput{prior_input(query), optional_value(query, "bf"),
                                      optional_value(query, "max-n"), optional_value(query, "max-c")};
            },
            check_bayes_plan,
            plan_bayes};
}

ApiCommand<BayesInferInput, BayesInferRequest, BayesInference> bayes_infer_command() {
    return {
        "bayes-infer",
        joined({PRIOR_PARAMETERS, {{"n"}, {"d"}, {"level"}}}),
        false,
        [](const Query& query) {
            return BayesInferInput{prior_input(query), sample_input(query), optional_value(query, "level")};
        },
        check_bayes_infer,
        infer_bayes};
}

ApiCommand<BayesLotInput, BayesLotRequest, BayesLot> bayes_lot_command() {
    return {"bayes-lot",
            joined({PRIOR_PARAMETERS, {{"n"}, {"d"}, {"lot"}}}),
            true,
            [](const Query& query) {
                return BayesLotInput{prior_input(query), sample_input(query), optional_value(query, "lot")};
            },
            check_bayes_lot,
            predict_bayes_lot};
}

ApiCommand<BayesAssessInput, BayesAssessRequest, BayesAssessment> bayes_assess_command() {
    return {"bayes-assess",
            joined({PRIOR_PARAMETERS, {{"plan", true}}}),
            true,
            [](const Query& query) {
                return BayesAssessInput{values_of(query, "plan"), prior_input(query)};
            },
            check_bayes_assess,
            assess_bayes};
}

void add_bayes_endpoints(std::vector<ApiEndpoint>& endpoints) {
    endpoints.push_back(document_endpoint(bayes_plan_command(), bayes_plan_document));
    endpoints.push_back(document_endpoint(bayes_infer_command(), bayes_infer_document));
    endpoints.push_back(document_endpoint(bayes_lot_command(), bayes_lot_document));
    endpoints.push_back(document_endpoint(bayes_assess_command(), bayes_assess_document));
}

}  // namespace varnoke::plan
