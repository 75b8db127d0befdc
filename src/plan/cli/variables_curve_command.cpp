// The variables curve subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/picture_file.hpp"
#include "plan/cli/usage.hpp"
#include "plan/cli/variables_options.hpp"
#include "plan/commands/variables_curve.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/variables_curve_json.hpp"
#include "plan/output/variables_curve_text.hpp"
#include "plan/pictures/variables_pictures.hpp"

namespace varnoke::plan {

namespace {

struct VariablesCurveLine {
    VariablesCurveInput input;
    std::optional<std::string> svg_file, svg_aoq, svg_ati;
    bool csv = false;
    bool json = false;
};

int run(const VariablesCurveLine& line, TextOutput& out, std::FILE* err) {
    Checked<VariablesCurveRequest> checked = check_variables_curve(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const VariablesCurveRequest& request = std::get<VariablesCurveRequest>(checked);
    const struct {
        const char* option;
        const std::optional<std::string>& file;
        bool rectifying;
    } pictures[] = {
        {"svg", line.svg_file, false}, {"svg-aoq", line.svg_aoq, true}, {"svg-ati", line.svg_ati, true}};
    for (const auto& p : pictures) {
        if (!p.file) continue;
        if (p.file->empty()) return usage_error(err, RequestError{p.option, "", "the value is empty"});
        if (p.rectifying && !request.lot_size)
            return usage_error(err, RequestError{p.option, *p.file,
                                                 "rectifying inspection needs the lot size: --lot-size N"});
    }
    const VariablesCurveResult result = compute_variables_curve(request);
    if (line.json) {
        write_document(out, variables_curve_document(request, result));
    } else if (line.csv) {
        write_variables_curve_csv(request, result, out);
    } else {
        write_variables_curve_text(request, result, out);
    }
    int status = EXIT_OK;
    if (line.svg_file)
        status = write_picture_file(*line.svg_file, err,
                                    [&](TextOutput& o) { write_variables_oc_picture(o, request, result); });
    if (status == EXIT_OK && line.svg_aoq)
        status = write_picture_file(*line.svg_aoq, err, [&](TextOutput& o) {
            write_variables_quantity_picture(o, request, result, VariablesQuantity::aoq);
        });
    if (status == EXIT_OK && line.svg_ati)
        status = write_picture_file(*line.svg_ati, err, [&](TextOutput& o) {
            write_variables_quantity_picture(o, request, result, VariablesQuantity::ati);
        });
    return status;
}

}  // namespace

Subcommand register_variables_curve(CLI::App& app) {
    auto line = std::make_shared<VariablesCurveLine>();
    VariablesCurveInput& input = line->input;
    CLI::App* curve =
        app.add_subcommand("curve", "Exact levels and OC table of one or more plans by variables");
    curve->add_option("plans", input.plans, "Plans n,k (or n with --m)")->type_name("PLAN");
    add_variables_setting_options(*curve, input.setting, true);
    curve
        ->add_option("--yield", input.yield,
                     "Yield/rejection fraction of the AQL and UQL, in (0.5, 1) (0.95)")
        ->type_name("Y");
    curve->add_option("--at", input.at, "The OC at these percents instead of the automatic grid")
        ->type_name("P,P,...");
    curve
        ->add_option("--lot-size", input.lot_size,
                     "Lots of N units for rectifying inspection (AOQ, ATI, AOQL)")
        ->type_name("N");
    curve
        ->add_option("--attribute", input.attribute,
                     "An attribute plan (N/AC or n/ac/re+...) beside, binomial; may be repeated")
        ->type_name("PLAN");
    CLI::Option* csv = curve->add_flag("--csv", line->csv, "Print the OC table as CSV");
    CLI::Option* json = curve->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    curve->add_option("--svg", line->svg_file, "Also draw the OC curves as an SVG picture into FILE")
        ->type_name("FILE");
    curve->add_option("--svg-aoq", line->svg_aoq, "Draw the AOQ curves with each plan's AOQL into FILE")
        ->type_name("FILE");
    curve->add_option("--svg-ati", line->svg_ati, "Draw the ATI curves into FILE")->type_name("FILE");
    return {curve, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
