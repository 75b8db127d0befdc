// The design subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/design.hpp"
#include "plan/rectifying_design.hpp"
#include "plan/program_message.hpp"
#include "plan/subcommand.hpp"

namespace varnoke::plan {

namespace {

struct DesignLine {
    DesignInput input;
    InspectionDesignInput inspection;
    bool json = false;
};

int run_least_inspection(const DesignLine& line, TextOutput& out, std::FILE* err) {
    InspectionDesignInput input = line.inspection;
    input.model = line.input.model;
    input.beta = line.input.risks.beta;
    input.stages = line.input.stages;
    const RiskInput& r = line.input.risks;
    for (const auto& [name, value] :
         {std::pair{"aql", r.aql}, {"uql", r.uql}, {"yield", r.yield}, {"alpha", r.alpha}}) {
        if (value)
            return usage_error(
                err,
                RequestError{name, *value, "a plan of least inspection takes no --" + std::string(name)});
    }
    Checked<InspectionDesignQuery> checked = check_inspection_design(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const InspectionDesignQuery& query = std::get<InspectionDesignQuery>(checked);
    const InspectionDesignResult result = design_least_inspection(query);
    if (result.design.status != exact::InspectionDesignStatus::found) {
        print_message(err, "%s", result.design.problem);
        return result.design.status == exact::InspectionDesignStatus::bad_request ? EXIT_USAGE : RUN_FAILURE;
    }
    if (line.json) {
        out.put(inspection_design_document(query, result).dump(2));
        out.put('\n');
    } else {
        write_inspection_design_text(query, result, out);
    }
    return 0;
}

int run(const DesignLine& line, TextOutput& out, std::FILE* err) {
    if (asks_least_inspection(line.inspection)) return run_least_inspection(line, out, err);
    Checked<DesignQuery> checked = check_design(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const DesignQuery& query = std::get<DesignQuery>(checked);
    NumericsNotes notes;
    const DesignResult result = design(query, notes);
    print_notes(err, notes);
    if (!result.plan) {
        print_message(err, "%s", result.refusal.c_str());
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
    design
        ->add_option("--stages", line->input.stages,
                     "1 (default): a single plan; 2: a double plan with n2 = n1")
        ->type_name("S");
    design
        ->add_option("--ltpd", line->inspection.ltpd,
                     "Least inspection with Pa at this percent at most B (--beta, 0.10)")
        ->type_name("P");
    design
        ->add_option("--aoql", line->inspection.aoql, "Least inspection with an AOQL of at most this percent")
        ->type_name("A");
    design
        ->add_option("--process-average", line->inspection.process_average,
                     "The process average of the lots, in percent, where least inspection is sought")
        ->type_name("P");
    design
        ->add_option("--lot-size", line->inspection.lot_size,
                     "The lot size for rectifying inspection under the binomial or Poisson model")
        ->type_name("N");
    design->add_flag("--json", line->json, "Print one JSON document");
    return {design, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
