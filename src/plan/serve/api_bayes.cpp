#include "plan/serve/api_bayes.hpp"

#include <string>
#include <utility>

#include "plan/commands/bayes.hpp"
#include "plan/output/bayes_json.hpp"
#include "plan/serve/api_inputs.hpp"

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

// A table of plans searches up to 10^7 units for each of up to 1001
// acceptance numbers; a lot's sums run over up to 10^8 counts, a plan's
// over up to 10^7 outcomes: those three are long-running.
ApiEndpoint plan_endpoint() {
    return ApiEndpoint{"bayes-plan", joined({PRIOR_PARAMETERS, {{"bf"}, {"max-n"}, {"max-c"}}}), true,
                       [](const Query& query) {
                           return answer(checked([&] {
                                             return BayesPlanInput{prior_input(query),
                                                                   optional_value(query, "bf"),
                                                                   optional_value(query, "max-n"),
                                                                   optional_value(query, "max-c")};
                                         }),
                                         check_bayes_plan, [](const BayesPlanRequest& request) {
                                             return bayes_plan_document(request, plan_bayes(request));
                                         });
                       }};
}

ApiEndpoint infer_endpoint() {
    return ApiEndpoint{"bayes-infer", joined({PRIOR_PARAMETERS, {{"n"}, {"d"}, {"level"}}}), false,
                       [](const Query& query) {
                           return answer(checked([&] {
                                             return BayesInferInput{prior_input(query), sample_input(query),
                                                                    optional_value(query, "level")};
                                         }),
                                         check_bayes_infer, [](const BayesInferRequest& request) {
                                             return bayes_infer_document(request, infer_bayes(request));
                                         });
                       }};
}

ApiEndpoint lot_endpoint() {
    return ApiEndpoint{"bayes-lot", joined({PRIOR_PARAMETERS, {{"n"}, {"d"}, {"lot"}}}), true,
                       [](const Query& query) {
                           return answer(checked([&] {
                                             return BayesLotInput{prior_input(query), sample_input(query),
                                                                  optional_value(query, "lot")};
                                         }),
                                         check_bayes_lot, [](const BayesLotRequest& request) {
                                             return bayes_lot_document(request, predict_bayes_lot(request));
                                         });
                       }};
}

ApiEndpoint assess_endpoint() {
    return ApiEndpoint{
        "bayes-assess", joined({PRIOR_PARAMETERS, {{"plan", true}}}), true, [](const Query& query) {
            return answer(checked([&] {
                              return BayesAssessInput{values_of(query, "plan"), prior_input(query)};
                          }),
                          check_bayes_assess, [](const BayesAssessRequest& request) {
                              return bayes_assess_document(request, assess_bayes(request));
                          });
        }};
}

}  // namespace

void add_bayes_endpoints(std::vector<ApiEndpoint>& endpoints) {
    for (ApiEndpoint endpoint : {plan_endpoint(), infer_endpoint(), lot_endpoint(), assess_endpoint()})
        endpoints.push_back(std::move(endpoint));
}

}  // namespace varnoke::plan
