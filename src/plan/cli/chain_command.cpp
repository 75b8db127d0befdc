// The chain subcommand on the command line: `chain --n N --i I` evaluates
// a ChSP-1 plan, `chain design` finds one for two points.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/chain.hpp"
#include "plan/output/chain_json.hpp"
#include "plan/output/chain_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"
#include "plan/pictures/chain_skiplot_csp_pictures.hpp"

namespace varnoke::plan {

namespace {

struct ChainLine {
    ChainInput input;
    ChainDesignInput design;
    std::optional<std::string> svg;
    bool csv = false, json = false, design_json = false;
};

int run_chain(const ChainLine& line, TextOutput& out, std::FILE* err) {
    const Checked<ChainRequest> checked = check_chain(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg && line.svg->empty()) return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const ChainRequest& request = std::get<ChainRequest>(checked);
    const ChainResult result = compute_chain(request);
    if (line.json)
        write_document(out, chain_document(request, result));
    else if (line.csv)
        write_chain_csv(request, result, out);
    else
        write_chain_text(request, result, out);
    if (!line.svg) return EXIT_OK;
    return write_picture_file(*line.svg, err,
                              [&](TextOutput& o) { write_chain_picture(o, request, result); });
}

int run_design(const ChainLine& line, TextOutput& out, std::FILE* err) {
    const Checked<ChainDesignRequest> checked = check_chain_design(line.design);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const ChainDesignRequest& request = std::get<ChainDesignRequest>(checked);
    const ChainDesignResult result = design_chain(request);
    const exact::SearchStatus status = result.design.status;
    if (status != exact::SearchStatus::found) {
        print_message(err, "%s", chain_refusal(status).c_str());
        return exact::is_bad_request(status) ? EXIT_USAGE : EXIT_FAILED;
    }
    if (line.design_json)
        write_document(out, chain_design_document(request, result));
    else
        write_chain_design_text(request, result, out);
    return EXIT_OK;
}

}  // namespace

Subcommand register_chain(CLI::App& app) {
    auto line = std::make_shared<ChainLine>();
    CLI::App* chain =
        app.add_subcommand("chain", "Chain sampling ChSP-1: OC, levels, AOQ and ATI; design for two points");
    chain->require_subcommand(0, 1);
    chain->add_option("--n", line->input.n, "The sample from each lot")->type_name("N");
    chain->add_option("--i", line->input.i, "Accept with one nonconforming if the I samples before had none")
        ->type_name("I");
    add_model_options(*chain, line->input.model);
    chain
        ->add_option("--lot-size", line->input.lot_size,
                     "Lots of N units for rectifying inspection (AOQ, ATI)")
        ->type_name("N");
    chain
        ->add_option("--yield", line->input.yield,
                     "Yield/rejection fraction of the AQL and UQL, 0.75 ... 0.99 (0.95)")
        ->type_name("Y");
    chain->add_option("--at", line->input.at, "At these percents instead of the automatic grid")
        ->type_name("P,P,...");
    CLI::Option* csv = chain->add_flag("--csv", line->csv, "Print the table as CSV");
    CLI::Option* json = chain->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    chain->add_option("--svg", line->svg, "Draw the OC with the plans n/0 and n/1 into FILE")
        ->type_name("FILE");

    CLI::App* design =
        chain->add_subcommand("design", "The smallest n, then the smallest i, that meet two points");
    add_model_options(*design, line->design.model);
    add_risk_options(*design, line->design.risks);
    design->add_option("--i", line->design.i, "Only this i")->type_name("I");
    design->add_flag("--json", line->design_json, "Print one JSON document");
    return {chain, [line, chain, design](TextOutput& out, std::FILE* err) {
                if (!design->parsed()) return run_chain(*line, out, err);
                // The plan's options before `design` belong to the evaluation.
                for (const char* option : {"--n", "--i", "--lot", "--poisson", "--lot-size", "--yield",
                                           "--at", "--csv", "--json", "--svg"}) {
                    if (chain->count(option) > 0)
                        return usage_error(err,
                                           std::string(option) + " is an option of `chain` without `design`");
                }
                return run_design(*line, out, err);
            }};
}

}  // namespace varnoke::plan
