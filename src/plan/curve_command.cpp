// The curve subcommand on the command line.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <memory>

#include "plan/curve.hpp"
#include "plan/oc_svg.hpp"
#include "plan/output_file.hpp"
#include "plan/subcommand.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

struct CurveLine {
    CurveInput input;
    std::optional<std::string> svg_file;
    bool csv = false;
    bool json = false;
};

int run(const CurveLine& line, TextOutput& out, std::FILE* err) {
    Checked<CurveRequest> checked = check_curve(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg_file && line.svg_file->empty()) return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const CurveRequest& request = std::get<CurveRequest>(checked);

    NumericsNotes notes;
    const CurveLevels levels = curve_levels(request, notes);
    print_notes(err, notes);
    if (line.json) {
        out.put(curve_document(request, levels).dump(2));
        out.put('\n');
    } else if (line.csv) {
        write_curve_csv(request, levels, out);
    } else {
        write_curve_text(request, levels, out);
    }
    if (line.svg_file) {
        OutputFile svg(*line.svg_file);
        if (svg.stream() == nullptr) {
            std::fprintf(err, "varnoke-plan: cannot write %s: %s\n", line.svg_file->c_str(), std::strerror(errno));
            return RUN_FAILURE;
        }
        TextOutput picture(svg.stream());
        write_oc_svg(picture, request, levels);
        const int reason = svg.close(picture);
        if (reason != 0) {
            std::fprintf(err, "varnoke-plan: cannot write %s: %s\n", line.svg_file->c_str(), std::strerror(reason));
            return RUN_FAILURE;
        }
    }
    return 0;
}

}  // namespace

Subcommand register_curve(CLI::App& app) {
    auto line = std::make_shared<CurveLine>();
    CLI::App* curve = app.add_subcommand("curve", "Exact quality levels and OC table of one or more plans");
    curve->add_option("plans", line->input.plans, "Plans: N AC, N/AC or n/ac/re+n/ac/re...")->type_name("PLAN");
    add_model_options(*curve, line->input.model);
    curve->add_option("--yield", line->input.yield, "Yield/rejection fraction of the AQL and UQL, 0.75 ... 0.99 (0.95)")
        ->type_name("Y");
    curve->add_option("--at", line->input.at, "The OC at these percents instead of the automatic grid")
        ->type_name("P,P,...");
    CLI::Option* csv = curve->add_flag("--csv", line->csv, "Print the OC table as CSV");
    CLI::Option* json = curve->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    curve->add_option("--svg", line->svg_file, "Also draw the curves as an SVG picture into FILE")->type_name("FILE");
    return {curve, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
