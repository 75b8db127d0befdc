// The variables design subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/picture_file.hpp"
#include "plan/cli/usage.hpp"
#include "plan/cli/variables_options.hpp"
#include "plan/commands/variables_assess.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"
#include "plan/output/variables_assess_json.hpp"
#include "plan/output/variables_assess_text.hpp"
#include "plan/pictures/variables_pictures.hpp"

namespace varnoke::plan {

namespace {

struct VariablesDesignLine {
    VariablesDesignInput input;
    std::optional<std::string> svg_file;
    bool json = false;
};

int run_design(const VariablesDesignLine& line, TextOutput& out, std::FILE* err) {
    Checked<VariablesDesignRequest> checked = check_variables_design(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg_file && line.svg_file->empty())
        return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const VariablesDesignRequest& request = std::get<VariablesDesignRequest>(checked);
    const VariablesDesignResult result = design_variables(request);
    if (!result.plan) {
        print_message(err, "%s", exact::search_refusal(result.design.status));
        return exact::is_bad_request(result.design.status) ? EXIT_USAGE : EXIT_FAILED;
    }
    if (line.json) {
        write_document(out, variables_design_document(request, result));
    } else {
        write_variables_design_text(request, result, out);
    }
    if (line.svg_file) {
        return write_picture_file(*line.svg_file, err,
                                  [&](TextOutput& o) { write_variables_design_picture(o, request, result); });
    }
    return EXIT_OK;
}

}  // namespace

Subcommand register_variables_design(CLI::App& app) {
    auto line = std::make_shared<VariablesDesignLine>();
    CLI::App* design = app.add_subcommand(
        "design", "The smallest plan by variables that meets a producer's and a consumer's risk point");
    add_variables_setting_options(*design, line->input.setting, false);
    add_risk_options(*design, line->input.risks);
    design->add_option("--svg", line->svg_file, "Also draw its OC and the formula plan's into FILE")
        ->type_name("FILE");
    design->add_flag("--json", line->json, "Print one JSON document");
    return {design, [line](TextOutput& out, std::FILE* err) { return run_design(*line, out, err); }};
}

}  // namespace varnoke::plan
