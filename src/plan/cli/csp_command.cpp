// The csp subcommand on the command line: `csp --type 1|2 --i I --f F`
// evaluates a continuous sampling plan, `csp design --aoql A` finds i.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/csp.hpp"
#include "plan/output/csp_json.hpp"
#include "plan/output/csp_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"
#include "plan/pictures/chain_skiplot_csp_pictures.hpp"

namespace varnoke::plan {

namespace {

struct CspLine {
    CspInput input;
    CspDesignInput design;
    std::optional<std::string> svg, svg_afi;
    bool csv = false, json = false, design_json = false, design_csv = false;
};

int run_csp(const CspLine& line, TextOutput& out, std::FILE* err) {
    const Checked<CspRequest> checked = check_csp(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    for (const auto& [option, file] : {std::pair{"svg", &line.svg}, {"svg-afi", &line.svg_afi}}) {
        if (*file && (*file)->empty())
            return usage_error(err, RequestError{option, "", "the value is empty"});
    }
    const CspRequest& request = std::get<CspRequest>(checked);
    const CspResult result = compute_csp(request);
    if (line.json)
        write_document(out, csp_document(request, result));
    else if (line.csv)
        write_csp_csv(request, result, out);
    else
        write_csp_text(request, result, out);
    int status = EXIT_OK;
    if (line.svg)
        status = write_picture_file(
            *line.svg, err, [&](TextOutput& o) { write_csp_picture(o, request, result, CspPicture::aoq); });
    if (status == EXIT_OK && line.svg_afi)
        status = write_picture_file(*line.svg_afi, err, [&](TextOutput& o) {
            write_csp_picture(o, request, result, CspPicture::afi);
        });
    return status;
}

int run_design(const CspLine& line, TextOutput& out, std::FILE* err) {
    const Checked<CspDesignRequest> checked = check_csp_design(line.design);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const CspDesignRequest& request = std::get<CspDesignRequest>(checked);
    const CspDesignResult result = design_csp(request);
    for (const CspDesignRow& row : result.rows) {
        if (row.design.status != exact::SearchStatus::found) {
            print_message(err, "no clearance number up to 2^40 gives an AOQL this small");
            return EXIT_FAILED;
        }
    }
    if (line.design_json)
        write_document(out, csp_design_document(request, result));
    else if (line.design_csv)
        write_csp_design_csv(request, result, out);
    else
        write_csp_design_text(request, result, out);
    return EXIT_OK;
}

}  // namespace

Subcommand register_csp(CLI::App& app) {
    auto line = std::make_shared<CspLine>();
    CLI::App* csp = app.add_subcommand(
        "csp", "Continuous sampling CSP-1 and CSP-2: AFI, AOQ and AOQL; the smallest i for an AOQL");
    csp->require_subcommand(0, 1);
    csp->add_option("--type", line->input.type, "1 (CSP-1, the default) or 2 (CSP-2)")->type_name("T");
    csp->add_option("--i", line->input.i, "The clearance number: conforming units in a row before sampling")
        ->type_name("I");
    csp->add_option("--f", line->input.f, "The fraction of units sampled, in (0, 1]: 0.1 or 1/10")
        ->type_name("F");
    csp->add_option("--k", line->input.k,
                    "CSP-2: the sampled units after a defect in which a second one ends sampling (I)")
        ->type_name("K");
    csp->add_option("--at", line->input.at, "At these percents instead of the automatic grid")
        ->type_name("P,P,...");
    CLI::Option* csv = csp->add_flag("--csv", line->csv, "Print the table as CSV");
    CLI::Option* json = csp->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    csp->add_option("--svg", line->svg, "Draw the AOQ with the AOQL into FILE")->type_name("FILE");
    csp->add_option("--svg-afi", line->svg_afi, "Draw the AFI into FILE")->type_name("FILE");

    CLI::App* design = csp->add_subcommand(
        "design", "The smallest i with an AOQL of at most A for f (without --f: for f = 1/2 ... 1/200)");
    design->add_option("--aoql", line->design.aoql, "The AOQL, in percent")->type_name("A");
    design->add_option("--f", line->design.f, "The sampling fraction, in (0, 1]")->type_name("F");
    design->add_option("--type", line->design.type, "1 (CSP-1, the default) or 2 (CSP-2)")->type_name("T");
    design->add_option("--k", line->design.k, "CSP-2: the window k (default: i)")->type_name("K");
    CLI::Option* design_json = design->add_flag("--json", line->design_json, "Print one JSON document");
    design->add_flag("--csv", line->design_csv, "Print the table of f and i as CSV")->excludes(design_json);
    return {csp, [line, csp, design](TextOutput& out, std::FILE* err) {
                if (!design->parsed()) return run_csp(*line, out, err);
                for (const char* option :
                     {"--type", "--i", "--f", "--k", "--at", "--csv", "--json", "--svg", "--svg-afi"}) {
                    if (csp->count(option) > 0)
                        return usage_error(
                            err,
                            std::string(option) + " before `design` is an option of `csp` without `design`");
                }
                return run_design(*line, out, err);
            }};
}

}  // namespace varnoke::plan
