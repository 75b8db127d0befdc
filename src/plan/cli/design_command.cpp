// The design subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/common_options.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/design.hpp"
#include "plan/output/design_json.hpp"
#include "plan/output/design_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"

namespace varnoke::plan {

namespace {

struct DesignLine {
    DesignInput input;
    bool json = false;
};

// Why no plan was given, as status 1, or 2 where the request itself was out
// of the search's domain.
int refused(exact::SearchStatus status, std::FILE* err) {
    print_message(err, "%s", exact::search_refusal(status));
    return exact::is_bad_request(status) ? EXIT_USAGE : EXIT_FAILED;
}

int run_two_point(const TwoPointDesignRequest& request, bool json, TextOutput& out, std::FILE* err) {
    print_advice(err, request.advice);
    const TwoPointDesign design = design_two_point(request);
    print_notes(err, design.judgement.notes);
    if (!design.plan) return refused(design.status, err);
    if (json) {
        write_document(out, two_point_design_document(request, design));
    } else {
        write_two_point_design_text(request, design, out);
    }
    return EXIT_OK;
}

int run_least_inspection(const LeastInspectionRequest& request, bool json, TextOutput& out, std::FILE* err) {
    print_advice(err, request.advice);
    const LeastInspectionResult design = design_least_inspection(request);
    if (design.design.status != exact::SearchStatus::found) return refused(design.design.status, err);
    if (json) {
        write_document(out, least_inspection_document(request, design));
    } else {
        write_least_inspection_text(request, design, out);
    }
    return EXIT_OK;
}

int run(const DesignLine& line, TextOutput& out, std::FILE* err) {
    Checked<DesignRequest> checked = check_design(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const DesignRequest& request = std::get<DesignRequest>(checked);
    if (const auto* two_point = std::get_if<TwoPointDesignRequest>(&request))
        return run_two_point(*two_point, line.json, out, err);
    return run_least_inspection(std::get<LeastInspectionRequest>(request), line.json, out, err);
}

}  // namespace

Subcommand register_design(CLI::App& app) {
    auto line = std::make_shared<DesignLine>();
    DesignInput& input = line->input;
    CLI::App* design = app.add_subcommand(
        "design",
        "The smallest plan that meets a producer's and a consumer's risk point, or the plan of "
        "least inspection for an LTPD or an AOQL");
    add_model_options(*design, input.model);
    add_risk_options(*design, input.risks);
    design->add_option("--stages", input.stages, "1 (default): a single plan; 2: a double plan with n2 = n1")
        ->type_name("S");
    design->get_option("--ltpd")->description(
        "The consumer's point P2 (the same as --uql); without --aql, the LTPD of least inspection, where Pa "
        "is "
        "at most B (--beta, 0.10)");
    design->add_option("--aoql", input.aoql, "Least inspection with an AOQL of at most this percent")
        ->type_name("A");
    design
        ->add_option("--process-average", input.process_average,
                     "The process average of the lots, in percent, where least inspection is sought")
        ->type_name("P");
    design
        ->add_option("--lot-size", input.lot_size,
                     "The lot size for rectifying inspection under the binomial or Poisson model")
        ->type_name("N");
    design->add_flag("--json", line->json, "Print one JSON document");
    return {design, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
