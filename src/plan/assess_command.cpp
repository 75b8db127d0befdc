// The assess subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/assess.hpp"
#include "plan/subcommand.hpp"

namespace varnoke::plan {

namespace {

struct AssessLine {
    AssessInput input;
    bool json = false;
};

int run(const AssessLine& line, TextOutput& out, std::FILE* err) {
    Checked<AssessRequest> checked = check_assess(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const AssessRequest& request = std::get<AssessRequest>(checked);
    NumericsNotes notes;
    const Judgement judgement = judge(request.plan, request.model, request.risks, notes);
    print_notes(err, notes);
    if (line.json) {
        out.put(assess_document(request, judgement).dump(2));
        out.put('\n');
    } else {
        write_assess_text(request, judgement, out);
    }
    return judgement.meets_aql && judgement.meets_uql ? 0 : PLAN_FAILS;
}

}  // namespace

// The options of the risk points, shared with design.
void add_risk_options(CLI::App& command, RiskInput& risks) {
    command.add_option("--aql", risks.aql, "Producer's point P1, in percent")->type_name("P1");
    command.add_option("--uql", risks.uql, "Consumer's point P2, in percent")->type_name("P2");
    command.add_option("--yield", risks.yield, "Acceptance at P1 and rejection at P2 of at least Y (0.95)")
        ->type_name("Y");
    command.add_option("--alpha", risks.alpha, "Producer's risk A: acceptance at P1 of at least 1 - A")
        ->type_name("A");
    command.add_option("--beta", risks.beta, "Consumer's risk B: acceptance at P2 of at most B")
        ->type_name("B");
}

void add_model_options(CLI::App& command, ModelInput& model) {
    command.add_option("--lot", model.lot, "A finite lot of N units (hypergeometric model)")->type_name("N");
    command.add_flag("--poisson", model.poisson, "The Poisson model (nonconformities per unit)");
}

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
