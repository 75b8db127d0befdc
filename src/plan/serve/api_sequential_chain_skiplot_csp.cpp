#include "plan/serve/api_sequential_chain_skiplot_csp.hpp"

#include <string>

#include "plan/output/chain_json.hpp"
#include "plan/output/csp_json.hpp"
#include "plan/output/sequential_json.hpp"
#include "plan/output/skiplot_json.hpp"

namespace varnoke::plan {

// The walk over (n, count) of a long truncation runs long: both sequential
// endpoints are marked long-running.
ApiCommand<SequentialInput, SequentialRequest, SequentialResult> sequential_command(bool curve) {
    std::vector<ApiParameter> parameters{{"aql"},        {"uql"},       {"yield"}, {"alpha"},   {"beta"},
                                         {"truncation"}, {"more-than"}, {"path"},  {"path-at"}, {"seed"}};
    if (curve) parameters.push_back({"at"});
    return {curve ? "sequential-curve" : "sequential-design",
            parameters,
            true,
            [curve](const Query& query) {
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
            },
            check_sequential,
            compute_sequential};
}

ApiCommand<ChainInput, ChainRequest, ChainResult> chain_command() {
    return {"chain",
            {{"n"}, {"i"}, {"lot"}, {"poisson"}, {"lot-size"}, {"yield"}, {"at"}},
            false,
            [](const Query& query) {
                return ChainInput{optional_value(query, "n"),
                                  optional_value(query, "i"),
                                  model_input(query),
                                  optional_value(query, "lot-size"),
                                  optional_value(query, "yield"),
                                  optional_value(query, "at")};
            },
            check_chain,
            compute_chain};
}

ApiCommand<ChainDesignInput, ChainDesignRequest, ChainDesignResult> chain_design_command() {
    return {"chain-design",
            {{"lot"}, {"poisson"}, {"aql"}, {"uql"}, {"yield"}, {"alpha"}, {"beta"}, {"i"}},
            true,
            [](const Query& query) {
                return ChainDesignInput{model_input(query), risk_input(query), optional_value(query, "i")};
            },
            check_chain_design,
            design_chain};
}

ApiCommand<SkipLotInput, SkipLotRequest, SkipLotResult> skiplot_command() {
    return {"skiplot",
            {{"plan", true}, {"f"}, {"i"}, {"lot"}, {"poisson"}, {"lot-size"}, {"yield"}, {"at"}},
            false,
            [](const Query& query) {
                return SkipLotInput{values_of(query, "plan"),          optional_value(query, "f"),
                                    optional_value(query, "i"),        model_input(query),
                                    optional_value(query, "lot-size"), optional_value(query, "yield"),
                                    optional_value(query, "at")};
            },
            check_skiplot,
            compute_skiplot};
}

ApiCommand<CspInput, CspRequest, CspResult> csp_command() {
    return {"csp",
            {{"type"}, {"i"}, {"f"}, {"k"}, {"at"}},
            false,
            [](const Query& query) {
                return CspInput{optional_value(query, "type"), optional_value(query, "i"),
                                optional_value(query, "f"), optional_value(query, "k"),
                                optional_value(query, "at")};
            },
            check_csp,
            compute_csp};
}

// A design answers even when no i reaches the AOQL: its document has no i.
ApiCommand<CspDesignInput, CspDesignRequest, CspDesignResult> csp_design_command() {
    return {"csp-design",
            {{"type"}, {"f"}, {"k"}, {"aoql"}},
            false,
            [](const Query& query) {
                return CspDesignInput{optional_value(query, "type"), optional_value(query, "f"),
                                      optional_value(query, "k"), optional_value(query, "aoql")};
            },
            check_csp_design,
            design_csp};
}

void add_special_plan_endpoints(std::vector<ApiEndpoint>& endpoints) {
    endpoints.push_back(document_endpoint(sequential_command(false), sequential_design_document));
    endpoints.push_back(document_endpoint(sequential_command(true), sequential_curve_document));
    endpoints.push_back(document_endpoint(chain_command(), chain_document));
    endpoints.push_back(document_endpoint(chain_design_command(), chain_design_document));
    endpoints.push_back(document_endpoint(skiplot_command(), skiplot_document));
    endpoints.push_back(document_endpoint(csp_command(), csp_document));
    endpoints.push_back(document_endpoint(csp_design_command(), csp_design_document));
}

}  // namespace varnoke::plan
