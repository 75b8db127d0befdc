// The variables assess subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/usage.hpp"
#include "plan/cli/variables_options.hpp"
#include "plan/commands/variables_assess.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/variables_assess_json.hpp"
#include "plan/output/variables_assess_text.hpp"
#include "plan/pictures/variables_pictures.hpp"

namespace varnoke::plan {

namespace {

struct VariablesAssessLine {
    VariablesAssessInput input;
    std::optional<std::string> svg_file;
    bool json = false;
};

int run_assess(const VariablesAssessLine& line, TextOutput& out, std::FILE* err) {
    Checked<VariablesAssessRequest> checked = check_variables_assess(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg_file && line.svg_file->empty())
        return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const VariablesAssessRequest& request = std::get<VariablesAssessRequest>(checked);
    const VariablesJudgement judgement = assess_variables(request);
    if (line.json) {
        write_document(out, variables_assess_document(request, judgement));
    } else {
        write_variables_assess_text(request, judgement, out);
    }
    if (line.svg_file) {
        const int status = write_picture_file(*line.svg_file, err, [&](TextOutput& o) {
            write_variables_assess_picture(o, request, judgement);
        });
        if (status != EXIT_OK) return status;
    }
    return judgement.meets_aql && judgement.meets_uql ? EXIT_OK : EXIT_PLAN_FAILS;
}

}  // namespace

Subcommand register_variables_assess(CLI::App& app) {
    auto line = std::make_shared<VariablesAssessLine>();
    CLI::App* assess = app.add_subcommand(
        "assess",
        "Whether one plan by variables meets a producer's and a consumer's risk point (status 3 if not)");
    assess->add_option("plan", line->input.plan, "The plan n,k (or n with --m)")->type_name("PLAN");
    add_variables_setting_options(*assess, line->input.setting, true);
    add_risk_options(*assess, line->input.risks);
    assess->add_option("--svg", line->svg_file, "Also draw the OC with the two points into FILE")
        ->type_name("FILE");
    assess->add_flag("--json", line->json, "Print one JSON document");
    return {assess, [line](TextOutput& out, std::FILE* err) { return run_assess(*line, out, err); }};
}

}  // namespace varnoke::plan
