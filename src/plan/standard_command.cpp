// The standard subcommand on the command line.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/standard.hpp"
#include "plan/program_message.hpp"
#include "plan/standard_tables.hpp"
#include "plan/subcommand.hpp"

namespace varnoke::plan {

namespace {

struct StandardLine {
    StandardInput input;
    bool json = false;
    bool plan_only = false;
    bool rules = false;
};

int run(const StandardLine& line, TextOutput& out, std::FILE* err) {
    if (line.rules) {
        out.put(standard::switching_rules());
        return 0;
    }
    Checked<StandardQuery> checked = check_standard(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const StandardQuery& query = std::get<StandardQuery>(checked);
    const std::optional<std::vector<JudgedStandardPlan>> plans = judge_standard(query);
    if (!plans) {
        print_message(err, "the standard's table has no plan here (a fault of the compiled-in table)");
        return RUN_FAILURE;
    }
    if (line.plan_only) {
        out.put(standard_plan_notation(plans->front().plan));
        out.put('\n');
    } else if (line.json) {
        out.put(standard_document(query, *plans).dump(2));
        out.put('\n');
    } else {
        write_standard_text(query, *plans, out);
    }
    return 0;
}

}  // namespace

Subcommand register_standard(CLI::App& app) {
    auto line = std::make_shared<StandardLine>();
    StandardInput& input = line->input;
    CLI::App* command = app.add_subcommand(
        "standard", "The plan of the standard sampling scheme (MIL-STD-105E) for a lot, a level and an AQL");
    command->add_option("--lot", input.lot, "The lot size N (at least 2)")->type_name("N");
    command->add_option("--level", input.level, "Inspection level: S-1..S-4, I, II (default), III")
        ->type_name("L");
    command->add_option("--aql", input.aql, "The AQL, one of the preferred values 0.010 ... 1000")
        ->type_name("A");
    command->add_option("--inspection", input.inspection, "normal (default), tightened or reduced")
        ->type_name("I");
    command->add_option("--stages", input.stages, "1 (single, default) or 2 (double sampling)")
        ->type_name("S");
    command->add_option("--yield", input.yield, "Yield fraction of the levels (0.95)")->type_name("Y");
    command->add_flag("--finite", input.finite, "The hypergeometric model of the lot of N");
    command->add_flag("--json", line->json, "Print one JSON document");
    command->add_flag("--plan-only", line->plan_only, "Print only the plan, in the notation curve reads");
    command->add_flag("--scheme", input.scheme, "Normal, tightened and reduced plans side by side");
    command->add_flag("--rules", line->rules, "Print the switching rules");
    return {command, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
