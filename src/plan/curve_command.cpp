// The curve subcommand on the command line.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "plan/curve.hpp"
#include "plan/oc_svg.hpp"
#include "plan/rectifying_output.hpp"
#include "plan/output_file.hpp"
#include "plan/program_message.hpp"
#include "plan/subcommand.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

struct CurveLine {
    CurveInput input;
    std::optional<std::string> svg_file;
    std::optional<std::string> svg_aoq, svg_ati, svg_asn;  // rectifying inspection's pictures
    bool csv = false;
    bool json = false;
};

int run(const CurveLine& line, TextOutput& out, std::FILE* err) {
    Checked<CurveRequest> checked = check_curve(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg_file && line.svg_file->empty())
        return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const CurveRequest& request = std::get<CurveRequest>(checked);
    for (const auto& [name, file] :
         {std::pair{"svg-aoq", &line.svg_aoq}, {"svg-ati", &line.svg_ati}, {"svg-asn", &line.svg_asn}}) {
        if (!*file) continue;
        if ((*file)->empty()) return usage_error(err, RequestError{name, "", "the value is empty"});
        if (!request.rectifying_lot && std::string(name) != "svg-asn")
            return usage_error(
                err, RequestError{name, **file,
                                  "rectifying inspection needs the lot size: --lot N or --lot-size N"});
    }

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
    const auto draw = [&](const std::optional<std::string>& file,
                          const std::function<void(TextOutput&)>& write) {
        if (!file) return 0;
        OutputFile svg(*file);
        if (svg.stream() == nullptr) {
            print_message(err, "cannot write %s: %s", file->c_str(), std::strerror(errno));
            return RUN_FAILURE;
        }
        TextOutput picture(svg.stream());
        write(picture);
        const int reason = svg.close(picture);
        if (reason != 0) {
            print_message(err, "cannot write %s: %s", file->c_str(), std::strerror(reason));
            return RUN_FAILURE;
        }
        return 0;
    };
    int status = draw(line.svg_file, [&](TextOutput& o) { write_oc_svg(o, request, levels); });
    const struct {
        const std::optional<std::string>& file;
        RectifyingPicture picture;
    } pictures[] = {{line.svg_aoq, RectifyingPicture::aoq},
                    {line.svg_ati, RectifyingPicture::ati},
                    {line.svg_asn, RectifyingPicture::asn}};
    for (const auto& p : pictures) {
        if (status != 0) break;
        status = draw(p.file, [&](TextOutput& o) { write_rectifying_svg(o, request, levels, p.picture); });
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
            "Lots of N units for rectifying inspection (AOQ, ATI, AOQL) under the binomial or Poisson model")
        ->type_name("N");
    curve->add_option("--svg-aoq", line->svg_aoq, "Draw the AOQ curves with each plan's AOQL into FILE")
        ->type_name("FILE");
    curve->add_option("--svg-ati", line->svg_ati, "Draw the ATI curves into FILE")->type_name("FILE");
    curve->add_option("--svg-asn", line->svg_asn, "Draw the ASN curves into FILE")->type_name("FILE");
    return {curve, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
