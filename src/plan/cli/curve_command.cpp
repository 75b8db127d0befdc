// The curve subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/curve.hpp"
#include "plan/output/curve_json.hpp"
#include "plan/output/curve_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/pictures/oc_picture.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/rectifying_pictures.hpp"

namespace varnoke::plan {

static_assert(PICTURE_OC_EVALUATIONS >= CURVE_SEGMENTS + 1 + 3,
              "the work limit counts every point of a picture and its three level marks");

namespace {

struct CurveLine {
    CurveInput input;
    std::optional<std::string> svg_file;
    std::optional<std::string> svg_aoq, svg_ati, svg_asn;  // rectifying inspection's pictures
    bool csv = false;
    bool json = false;
};

int run(const CurveLine& line, TextOutput& out, std::FILE* err) {
    CurveInput input = line.input;
    for (const auto* file : {&line.svg_file, &line.svg_aoq, &line.svg_ati, &line.svg_asn})
        input.pictures += *file ? 1 : 0;
    Checked<CurveRequest> checked = check_curve(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return request_refused(err, *error);
    if (line.svg_file && line.svg_file->empty())
        return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const CurveRequest& request = std::get<CurveRequest>(checked);
    const struct {
        const char* option;
        const std::optional<std::string>& file;
        QuantityPicture picture;
    } pictures[] = {{"svg-aoq", line.svg_aoq, QuantityPicture::aoq},
                    {"svg-ati", line.svg_ati, QuantityPicture::ati},
                    {"svg-asn", line.svg_asn, QuantityPicture::asn}};
    for (const auto& p : pictures) {
        if (!p.file) continue;
        if (p.file->empty()) return usage_error(err, RequestError{p.option, "", "the value is empty"});
        if (!request.rectifying_lot && p.picture != QuantityPicture::asn)
            return usage_error(
                err, RequestError{p.option, *p.file,
                                  "rectifying inspection needs the lot size: --lot N or --lot-size N"});
    }

    const CurveResult result = compute_curve(request);
    print_notes(err, result.notes);
    if (line.json) {
        write_document(out, curve_document(request, result));
    } else if (line.csv) {
        write_curve_csv(request, result, out);
    } else {
        write_curve_text(request, result, out);
    }
    int status = EXIT_OK;
    if (line.svg_file)
        status = write_picture_file(*line.svg_file, err,
                                    [&](TextOutput& o) { write_oc_picture(o, request, result); });
    for (const auto& p : pictures) {
        if (status != EXIT_OK || !p.file) continue;
        status = write_picture_file(
            *p.file, err, [&](TextOutput& o) { write_quantity_picture(o, request, result, p.picture); });
    }
    return status;
}

}  // namespace

Subcommand register_curve(CLI::App& app) {
    auto line = std::make_shared<CurveLine>();
    CLI::App* curve = app.add_subcommand("curve", "Exact quality levels and OC table of one or more plans");
    curve->add_option("plans", line->input.plans, "Plans: N AC, N/AC or n/ac/re+n/ac/re...")
        ->type_name("PLAN");
    add_model_options(*curve, line->input.model);
    curve
        ->add_option("--yield", line->input.yield,
                     "Yield/rejection fraction of the AQL and UQL, 0.75 ... 0.99 (0.95)")
        ->type_name("Y");
    curve->add_option("--at", line->input.at, "The OC at these percents instead of the automatic grid")
        ->type_name("P,P,...");
    CLI::Option* csv = curve->add_flag("--csv", line->csv, "Print the OC table as CSV");
    CLI::Option* json = curve->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    curve->add_option("--svg", line->svg_file, "Also draw the curves as an SVG picture into FILE")
        ->type_name("FILE");
    curve
        ->add_option(
            "--lot-size", line->input.lot_size,
            "Lots of N units for rectifying inspection (AOQ, ATI, AOQL) under the binomial or Poisson "
            "model")
        ->type_name("N");
    curve->add_option("--svg-aoq", line->svg_aoq, "Draw the AOQ curves with each plan's AOQL into FILE")
        ->type_name("FILE");
    curve->add_option("--svg-ati", line->svg_ati, "Draw the ATI curves into FILE")->type_name("FILE");
    curve->add_option("--svg-asn", line->svg_asn, "Draw the ASN curves into FILE")->type_name("FILE");
    curve
        ->add_option(
            "--curtailed", line->input.curtailed,
            "The ASN with curtailed inspection of the last stage: semi (stop when rejection is certain) "
            "or full (also when acceptance is)")
        ->type_name("KIND");
    return {curve, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
