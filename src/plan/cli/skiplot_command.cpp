// The skiplot subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/skiplot.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/skiplot_json.hpp"
#include "plan/output/skiplot_text.hpp"
#include "plan/pictures/chain_skiplot_csp_pictures.hpp"

namespace varnoke::plan {

namespace {

struct SkipLotLine {
    SkipLotInput input;
    std::optional<std::string> svg;
    bool csv = false, json = false;
};

int run(const SkipLotLine& line, TextOutput& out, std::FILE* err) {
    const Checked<SkipLotRequest> checked = check_skiplot(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg && line.svg->empty()) return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const SkipLotRequest& request = std::get<SkipLotRequest>(checked);
    const SkipLotResult result = compute_skiplot(request);
    if (line.json)
        write_document(out, skiplot_document(request, result));
    else if (line.csv)
        write_skiplot_csv(request, result, out);
    else
        write_skiplot_text(request, result, out);
    if (!line.svg) return EXIT_OK;
    return write_picture_file(*line.svg, err,
                              [&](TextOutput& o) { write_skiplot_picture(o, request, result); });
}

}  // namespace

Subcommand register_skiplot(CLI::App& app) {
    auto line = std::make_shared<SkipLotLine>();
    CLI::App* skiplot = app.add_subcommand(
        "skiplot", "Skip-lot sampling SkSP-2 on a reference plan: OC, levels, ASN, AOQ and ATI");
    skiplot->add_option("plan", line->input.plans, "The reference plan: N AC, N/AC or n/ac/re+n/ac/re...")
        ->type_name("PLAN");
    skiplot
        ->add_option("--f", line->input.f,
                     "The fraction of lots inspected while skipping, in (0, 1]: 0.25 or 1/4")
        ->type_name("F");
    skiplot->add_option("--i", line->input.i, "The clearance number: lots accepted in a row before skipping")
        ->type_name("I");
    add_model_options(*skiplot, line->input.model);
    skiplot
        ->add_option("--lot-size", line->input.lot_size,
                     "Lots of N units for rectifying inspection (AOQ, ATI)")
        ->type_name("N");
    skiplot
        ->add_option("--yield", line->input.yield,
                     "Yield/rejection fraction of the AQL and UQL, 0.75 ... 0.99 (0.95)")
        ->type_name("Y");
    skiplot->add_option("--at", line->input.at, "At these percents instead of the automatic grid")
        ->type_name("P,P,...");
    CLI::Option* csv = skiplot->add_flag("--csv", line->csv, "Print the table as CSV");
    CLI::Option* json = skiplot->add_flag("--json", line->json, "Print one JSON document");
    csv->excludes(json);
    skiplot->add_option("--svg", line->svg, "Draw the OC over the reference plan's into FILE")
        ->type_name("FILE");
    return {skiplot, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
