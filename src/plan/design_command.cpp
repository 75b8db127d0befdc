// The design subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/design.hpp"
#include "plan/subcommand.hpp"

namespace varnoke::plan {

namespace {

struct DesignLine {
    DesignInput input;
    bool json = false;
};

int run(const DesignLine& line, TextOutput& out, std::FILE* err) {
    Checked<DesignQuery> checked = check_design(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const DesignQuery& query = std::get<DesignQuery>(checked);
    NumericsNotes notes;
    const DesignResult result = design(query, notes);
    print_notes(err, notes);
    if (!result.plan) {
        std::fprintf(err, "varnoke-plan: %s\n", result.refusal.c_str());
        return RUN_FAILURE;
    }
    if (line.json) {
        out.put(design_document(query, result).dump(2));
        out.put('\n');
    } else {
        write_design_text(query, result, out);
    }
    return 0;
}

}  // namespace

Subcommand register_design(CLI::App& app) {
    auto line = std::make_shared<DesignLine>();
    CLI::App* design =
        app.add_subcommand("design", "The smallest plan that meets a producer's and a consumer's risk point");
    add_model_options(*design, line->input.model);
    add_risk_options(*design, line->input.risks);
    design->add_option("--stages", line->input.stages, "1 (default): a single plan; 2: a double plan with n2 = n1")
        ->type_name("S");
    design->add_flag("--json", line->json, "Print one JSON document");
    return {design, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
