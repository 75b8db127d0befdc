// The sequential subcommand on the command line: `sequential design` and
// `sequential curve`, with the same options for the plan.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/sequential.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/sequential_json.hpp"
#include "plan/output/sequential_text.hpp"
#include "plan/pictures/sequential_pictures.hpp"

namespace varnoke::plan {

namespace {

struct SequentialLine {
    SequentialInput input;
    std::optional<std::string> svg, svg_lines, svg_asn;
    bool csv = false;
    bool json = false;
};

int run(const SequentialLine& line, TextOutput& out, std::FILE* err) {
    const Checked<SequentialRequest> checked = check_sequential(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    for (const auto& [option, file] :
         {std::pair{"svg", &line.svg}, {"svg-lines", &line.svg_lines}, {"svg-asn", &line.svg_asn}}) {
        if (*file && (*file)->empty())
            return usage_error(err, RequestError{option, "", "the value is empty"});
    }
    const SequentialRequest& request = std::get<SequentialRequest>(checked);
    const SequentialResult result = compute_sequential(request);
    if (line.json) {
        write_document(out, request.curve ? sequential_curve_document(request, result)
                                          : sequential_design_document(request, result));
    } else if (line.csv) {
        write_sequential_csv(request, result, out);
    } else if (request.curve) {
        write_sequential_curve_text(request, result, out);
    } else {
        write_sequential_design_text(request, result, out);
    }
    // design --svg: the lines; curve --svg: the OC, --svg-lines the lines.
    const std::optional<std::string>& lines = request.curve ? line.svg_lines : line.svg;
    int status = EXIT_OK;
    if (lines)
        status = write_picture_file(
            *lines, err, [&](TextOutput& o) { write_sequential_lines_picture(o, request, result); });
    if (status == EXIT_OK && request.curve && line.svg)
        status = write_picture_file(*line.svg, err,
                                    [&](TextOutput& o) { write_sequential_oc_picture(o, request, result); });
    if (status == EXIT_OK && line.svg_asn)
        status = write_picture_file(*line.svg_asn, err,
                                    [&](TextOutput& o) { write_sequential_asn_picture(o, request, result); });
    return status;
}

void add_plan_options(CLI::App& command, SequentialLine& line) {
    add_risk_options(command, line.input.risks);
    command
        .add_option("--truncation", line.input.truncation,
                    "Decide at the latest after N0 items (default: three times Wald's largest ASN)")
        ->type_name("N0");
    command
        .add_option("--more-than", line.input.more_than, "Also the probability of needing more than M items")
        ->type_name("M");
    command
        .add_option("--path", line.input.path, "A sample path: one 0 (conforming) or 1 per item, in order")
        ->type_name("ITEMS");
    command
        .add_option("--path-at", line.input.path_at, "A sample path simulated at this percent nonconforming")
        ->type_name("P");
    command.add_option("--seed", line.input.seed, "The seed of the simulated path (1)")->type_name("S");
    CLI::Option* csv = command.add_flag("--csv", line.csv, "Print the table as CSV");
    CLI::Option* json = command.add_flag("--json", line.json, "Print one JSON document");
    csv->excludes(json);
    command.add_option("--svg-asn", line.svg_asn, "Draw the ASN, exact and Wald's, into FILE")
        ->type_name("FILE");
}

}  // namespace

Subcommand register_sequential(CLI::App& app) {
    auto design_line = std::make_shared<SequentialLine>();
    auto curve_line = std::make_shared<SequentialLine>();
    curve_line->input.curve = true;
    CLI::App* sequential = app.add_subcommand(
        "sequential", "Wald's sequential plan for defectives, item by item, exact when truncated");
    sequential->require_subcommand(1);
    CLI::App* design = sequential->add_subcommand(
        "design", "The lines, the numbers by n and the truncated plan's Pa and ASN at both points");
    add_plan_options(*design, *design_line);
    design->add_option("--svg", design_line->svg, "Draw the lines with the sample path into FILE")
        ->type_name("FILE");
    CLI::App* curve = sequential->add_subcommand(
        "curve", "OC and ASN of the truncated plan and Wald's at chosen qualities");
    add_plan_options(*curve, *curve_line);
    curve->add_option("--at", curve_line->input.at, "At these percents instead of the automatic grid")
        ->type_name("P,P,...");
    curve->add_option("--svg", curve_line->svg, "Draw the OC, exact and Wald's, into FILE")
        ->type_name("FILE");
    curve->add_option("--svg-lines", curve_line->svg_lines, "Draw the lines with the sample path into FILE")
        ->type_name("FILE");
    return {sequential, [design, design_line, curve_line](TextOutput& out, std::FILE* err) {
                return run(design->parsed() ? *design_line : *curve_line, out, err);
            }};
}

}  // namespace varnoke::plan
