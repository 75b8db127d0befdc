// The assess subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/assess.hpp"
#include "plan/output/assess_json.hpp"
#include "plan/output/assess_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"

namespace varnoke::plan {

namespace {

struct AssessLine {
    AssessInput input;
    bool json = false;
};

int run(const AssessLine& line, TextOutput& out, std::FILE* err) {
    Checked<AssessRequest> checked = check_assess(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return request_refused(err, *error);
    const AssessRequest& request = std::get<AssessRequest>(checked);
    print_advice(err, request.advice);
    const Judgement judgement = assess(request);
    print_notes(err, judgement.notes);
    if (line.json) {
        write_document(out, assess_document(request, judgement));
    } else {
        write_assess_text(request, judgement, out);
    }
    return judgement.meets_aql && judgement.meets_uql ? EXIT_OK : EXIT_PLAN_FAILS;
}

}  // namespace

Subcommand register_assess(CLI::App& app) {
    auto line = std::make_shared<AssessLine>();
    CLI::App* assess = app.add_subcommand(
        "assess", "Whether one plan meets a producer's and a consumer's risk point (exit status 3 if not)");
    assess->add_option("plan", line->input.plan, "The plan: N AC, N/AC or n/ac/re+n/ac/re...")
        ->type_name("PLAN");
    add_model_options(*assess, line->input.model);
    add_risk_options(*assess, line->input.risks);
    assess->add_flag("--json", line->json, "Print one JSON document");
    return {assess, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
