#include "plan/serve/api_special.hpp"

#include <string>

#include "plan/commands/chain.hpp"
#include "plan/commands/csp.hpp"
#include "plan/commands/sequential.hpp"
#include "plan/commands/skiplot.hpp"
#include "plan/output/chain_json.hpp"
#include "plan/output/csp_json.hpp"
#include "plan/output/sequential_json.hpp"
#include "plan/output/skiplot_json.hpp"
#include "plan/serve/api_inputs.hpp"

namespace varnoke::plan {

namespace {

const std::vector<ApiParameter> SEQUENTIAL_PARAMETERS{{"aql"},     {"uql"},        {"yield"},     {"alpha"},
                                                      {"beta"},    {"truncation"}, {"more-than"}, {"path"},
                                                      {"path-at"}, {"seed"}};

SequentialInput sequential_input(const Query& query, bool curve) {
    SequentialInput input;
    input.curve = curve;
    input.risks = risk_input(query);
    input.truncation = optional_value(query, "truncation");
    if (curve) input.at = optional_value(query, "at");
    input.more_than = optional_value(query, "more-than");
    input.path = optional_value(query, "path");
    input.path_at = optional_value(query, "path-at");
    input.seed = optional_value(query, "seed");
    return input;
}

// The walk over (n, count) of a long truncation runs long: both endpoints
// are marked long-running.
ApiEndpoint sequential_design_endpoint() {
    return ApiEndpoint{"sequential-design", SEQUENTIAL_PARAMETERS, true, [](const Query& query) {
                           return answer(checked([&] { return sequential_input(query, false); }),
                                         check_sequential, [](const SequentialRequest& request) {
                                             return sequential_design_document(request,
                                                                               compute_sequential(request));
                                         });
                       }};
}

ApiEndpoint sequential_curve_endpoint() {
    std::vector<ApiParameter> parameters = SEQUENTIAL_PARAMETERS;
    parameters.push_back({"at"});
    return ApiEndpoint{"sequential-curve", parameters, true, [](const Query& query) {
                           return answer(checked([&] { return sequential_input(query, true); }),
                                         check_sequential, [](const SequentialRequest& request) {
                                             return sequential_curve_document(request,
                                                                              compute_sequential(request));
                                         });
                       }};
}

ApiEndpoint chain_endpoint() {
    return ApiEndpoint{"chain",
                       {{"n"}, {"i"}, {"lot"}, {"poisson"}, {"lot-size"}, {"yield"}, {"at"}},
                       false,
                       [](const Query& query) {
                           return answer(checked([&] {
                                             return ChainInput{optional_value(query, "n"),
                                                               optional_value(query, "i"),
                                                               model_input(query),
                                                               optional_value(query, "lot-size"),
                                                               optional_value(query, "yield"),
                                                               optional_value(query, "at")};
                                         }),
                                         check_chain, [](const ChainRequest& request) {
                                             return chain_document(request, compute_chain(request));
                                         });
                       }};
}

ApiEndpoint chain_design_endpoint() {
    return ApiEndpoint{"chain-design",
                       {{"lot"}, {"poisson"}, {"aql"}, {"uql"}, {"yield"}, {"alpha"}, {"beta"}, {"i"}},
                       true,
                       [](const Query& query) {
                           return answer(checked([&] {
                                             return ChainDesignInput{model_input(query), risk_input(query),
                                                                     optional_value(query, "i")};
                                         }),
                                         check_chain_design, [](const ChainDesignRequest& request) {
                                             return chain_design_document(request, design_chain(request));
                                         });
                       }};
}

ApiEndpoint skiplot_endpoint() {
    return ApiEndpoint{"skiplot",
                       {{"plan", true}, {"f"}, {"i"}, {"lot"}, {"poisson"}, {"lot-size"}, {"yield"}, {"at"}},
                       false,
                       [](const Query& query) {
                           return answer(
                               checked([&] {
                                   return SkipLotInput{
                                       values_of(query, "plan"),          optional_value(query, "f"),
                                       optional_value(query, "i"),        model_input(query),
                                       optional_value(query, "lot-size"), optional_value(query, "yield"),
                                       optional_value(query, "at")};
                               }),
                               check_skiplot, [](const SkipLotRequest& request) {
                                   return skiplot_document(request, compute_skiplot(request));
                               });
                       }};
}

ApiEndpoint csp_endpoint() {
    return ApiEndpoint{"csp", {{"type"}, {"i"}, {"f"}, {"k"}, {"at"}}, false, [](const Query& query) {
                           return answer(checked([&] {
                                             return CspInput{
                                                 optional_value(query, "type"), optional_value(query, "i"),
                                                 optional_value(query, "f"), optional_value(query, "k"),
                                                 optional_value(query, "at")};
                                         }),
                                         check_csp, [](const CspRequest& request) {
                                             return csp_document(request, compute_csp(request));
                                         });
                       }};
}

// A design answers even when no i reaches the AOQL: its document has no i.
ApiEndpoint csp_design_endpoint() {
    return ApiEndpoint{"csp-design", {{"type"}, {"f"}, {"k"}, {"aoql"}}, false, [](const Query& query) {
                           return answer(checked([&] {
                                             return CspDesignInput{
                                                 optional_value(query, "type"), optional_value(query, "f"),
                                                 optional_value(query, "k"), optional_value(query, "aoql")};
                                         }),
                                         check_csp_design, [](const CspDesignRequest& request) {
                                             return csp_design_document(request, design_csp(request));
                                         });
                       }};
}

}  // namespace

void add_special_plan_endpoints(std::vector<ApiEndpoint>& endpoints) {
    for (ApiEndpoint endpoint :
         {sequential_design_endpoint(), sequential_curve_endpoint(), chain_endpoint(),
          chain_design_endpoint(), skiplot_endpoint(), csp_endpoint(), csp_design_endpoint()})
        endpoints.push_back(std::move(endpoint));
}

}  // namespace varnoke::plan
