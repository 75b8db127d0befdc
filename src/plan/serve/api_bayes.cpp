#include "plan/serve/api_bayes.hpp"

#include <optional>
#include <string>

#include "plan/commands/bayes.hpp"
#include "plan/output/bayes_json.hpp"

namespace varnoke::plan {

namespace {

std::optional<std::string> optional_value(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

BayesPriorInput prior_input(const Query& query) {
    return BayesPriorInput{optional_value(query, "aql"),   optional_value(query, "rql"),
                           optional_value(query, "prior"), optional_value(query, "history"),
                           optional_value(query, "a"),     optional_value(query, "b"),
                           optional_value(query, "mode")};
}

BayesSampleInput sample_input(const Query& query) {
    return BayesSampleInput{optional_value(query, "n"), optional_value(query, "d")};
}

// The subcommand's own check, computation and document; a refusal becomes
// the 400 answer.
template <class Request, class Result>
ApiAnswer answer(const Checked<Request>& request, Result (*compute)(const Request&),
                 nlohmann::ordered_json (*document)(const Request&, const Result&)) {
    if (const RequestError* error = std::get_if<RequestError>(&request)) return refusal(*error);
    const Request& checked = std::get<Request>(request);
    return ApiAnswer{200, nlohmann::json(document(checked, compute(checked)))};
}

const std::vector<ApiParameter> PRIOR_PARAMETERS{{"aql"}, {"rql"}, {"prior"}, {"history"},
                                                 {"a"},   {"b"},   {"mode"}};

std::vector<ApiParameter> with_prior(std::vector<ApiParameter> own) {
    own.insert(own.begin(), PRIOR_PARAMETERS.begin(), PRIOR_PARAMETERS.end());
    return own;
}

// A table of plans searches up to 10^7 units for each of up to 1001
// acceptance numbers; a lot's sums run over up to 10^8 counts, a plan's
// over up to 10^7 outcomes: those three are long-running.
ApiEndpoint plan_endpoint() {
    return ApiEndpoint{
        "bayes-plan", with_prior({{"bf"}, {"max-n"}, {"max-c"}}), true, [](const Query& query) {
            return answer(check_bayes_plan(BayesPlanInput{prior_input(query), optional_value(query, "bf"),
                                                          optional_value(query, "max-n"),
                                                          optional_value(query, "max-c")}),
                          plan_bayes, bayes_plan_document);
        }};
}

ApiEndpoint infer_endpoint() {
    return ApiEndpoint{"bayes-infer", with_prior({{"n"}, {"d"}, {"level"}}), false, [](const Query& query) {
                           return answer(
                               check_bayes_infer(BayesInferInput{prior_input(query), sample_input(query),
                                                                 optional_value(query, "level")}),
                               infer_bayes, bayes_infer_document);
                       }};
}

ApiEndpoint lot_endpoint() {
    return ApiEndpoint{"bayes-lot", with_prior({{"n"}, {"d"}, {"lot"}}), true, [](const Query& query) {
                           return answer(
                               check_bayes_lot(BayesLotInput{prior_input(query), sample_input(query),
                                                             optional_value(query, "lot")}),
                               predict_bayes_lot, bayes_lot_document);
                       }};
}

ApiEndpoint assess_endpoint() {
    return ApiEndpoint{
        "bayes-assess", with_prior({{"plan", true}}), true, [](const Query& query) {
            return answer(check_bayes_assess(BayesAssessInput{values_of(query, "plan"), prior_input(query)}),
                          assess_bayes, bayes_assess_document);
        }};
}

}  // namespace

std::vector<ApiEndpoint> bayes_endpoints() {
    return {plan_endpoint(), infer_endpoint(), lot_endpoint(), assess_endpoint()};
}

}  // namespace varnoke::plan
