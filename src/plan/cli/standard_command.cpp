// The standard subcommand on the command line.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <memory>

#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/scheme_oc.hpp"
#include "plan/commands/standard.hpp"
#include "plan/commands/variables_standard.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/output_file.hpp"
#include "plan/output/program_message.hpp"
#include "plan/output/scheme_oc_json.hpp"
#include "plan/output/scheme_oc_text.hpp"
#include "plan/output/standard_json.hpp"
#include "plan/output/standard_text.hpp"
#include "plan/output/variables_standard_json.hpp"
#include "plan/output/variables_standard_text.hpp"
#include "plan/pictures/scheme_oc_picture.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/scheme_oc_request.hpp"
#include "plan/requests/variables_standard_request.hpp"
#include "plan/standard/tables.hpp"
#include "plan/standard/variables_lookup.hpp"

namespace varnoke::plan {

namespace {

struct StandardLine {
    StandardInput input;
    bool json = false;
    bool plan_only = false;
    bool rules = false;
    bool scheme_oc = false;
    bool csv = false;
    std::optional<std::string> at;
    std::optional<std::string> svg_file;
    // --variables: the variables standard, with the options of its own.
    bool variables = false;
    VariablesStandardInput variables_input;
};

constexpr const char* ONLY_WITH_VARIABLES = "only with the variables standard (--variables)";
constexpr const char* NOT_WITH_VARIABLES = "not with the variables standard (--variables)";

// standard --variables: the plan of the variables standard, or its three inspections.
int run_variables(const StandardLine& line, TextOutput& out, std::FILE* err) {
    if (line.input.stages)
        return usage_error(err, RequestError{"stages", *line.input.stages, NOT_WITH_VARIABLES});
    if (line.input.finite)
        return usage_error(err,
                           RequestError{"finite", "",
                                        "not with the variables standard (--variables): its OC is that of "
                                        "the process"});
    if (line.rules)
        return usage_error(err, RequestError{"rules", "",
                                             "the rules printed are MIL-STD-105E's; those of the variables "
                                             "standard are not in the data"});
    if (line.scheme_oc) {
        const std::optional<std::string>& edition = line.variables_input.edition;
        const bool z19 =
            edition && standard::parse_variables_edition(*edition) == standard::VariablesEdition::z1_9;
        return usage_error(err,
                           RequestError{"scheme-oc", "",
                                        z19 ? "not with --variables: ANSI/ASQ Z1.9's switching rules are not "
                                              "in the data"
                                            : "not with --variables: MIL-STD-414 switches by the estimated "
                                              "percent nonconforming of the last lots (its Tables B-6 and "
                                              "B-7, not in the data), not by the count of rejected lots"});
    }
    if (line.at) return usage_error(err, RequestError{"at", *line.at, ONLY_WITH_SCHEME_OC});
    if (line.svg_file) return usage_error(err, RequestError{"svg", *line.svg_file, ONLY_WITH_SCHEME_OC});
    if (line.csv) return usage_error(err, RequestError{"csv", "", ONLY_WITH_SCHEME_OC});
    if (line.plan_only && line.input.scheme)
        return usage_error(err, RequestError{"plan-only", "", "one plan: leave --plan-only or --scheme out"});
    VariablesStandardInput input = line.variables_input;
    input.lot = line.input.lot;
    input.level = line.input.level;
    input.aql = line.input.aql;
    input.inspection = line.input.inspection;
    input.yield = line.input.yield;
    input.scheme = line.input.scheme;
    Checked<VariablesStandardRequest> checked = check_variables_standard(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const VariablesStandardRequest& request = std::get<VariablesStandardRequest>(checked);
    const std::optional<std::vector<JudgedVariablesPlan>> plans = judge_variables_standard(request);
    if (!plans) {
        print_message(err, "%s", standard::BROKEN_TABLE_MESSAGE);
        return EXIT_FAILED;
    }
    if (line.plan_only) {
        out.put(variables_plan_arguments(request, plans->front()));
        out.put('\n');
    } else if (line.json) {
        write_document(out, variables_standard_document(request, *plans));
    } else {
        write_variables_standard_text(request, *plans, out);
    }
    return EXIT_OK;
}

// standard --scheme-oc: the switching scheme's OC, in text or JSON, and its picture.
int run_scheme_oc(const StandardLine& line, TextOutput& out, std::FILE* err) {
    if (line.plan_only)
        return usage_error(err, RequestError{"plan-only", "",
                                             "the scheme is not one plan: leave --plan-only or "
                                             "--scheme-oc out"});
    if (line.svg_file && line.svg_file->empty())
        return usage_error(err, RequestError{"svg", "", "the value is empty"});
    Checked<SchemeOcRequest> checked = check_scheme_oc(SchemeOcInput{line.input, line.at});
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const SchemeOcRequest& request = std::get<SchemeOcRequest>(checked);
    const std::optional<SchemeOcResult> result = compute_scheme_oc(request);
    if (!result) {
        print_message(err, "%s", standard::BROKEN_TABLE_MESSAGE);
        return EXIT_FAILED;
    }
    if (line.json) {
        write_document(out, scheme_oc_document(request, *result));
    } else if (line.csv) {
        write_scheme_oc_csv(request, *result, out);
    } else {
        write_scheme_oc_text(request, *result, out);
    }
    if (!line.svg_file) return EXIT_OK;
    OutputFile svg(*line.svg_file);
    if (svg.stream() == nullptr) {
        print_message(err, "cannot write %s: %s", line.svg_file->c_str(), std::strerror(errno));
        return EXIT_FAILED;
    }
    TextOutput picture(svg.stream());
    write_scheme_oc_picture(picture, request, *result);
    if (const int reason = svg.close(picture); reason != 0) {
        print_message(err, "cannot write %s: %s", line.svg_file->c_str(), std::strerror(reason));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int run(const StandardLine& line, TextOutput& out, std::FILE* err) {
    if (line.variables) return run_variables(line, out, err);
    if (line.rules) {
        out.put(standard::switching_rules());
        return EXIT_OK;
    }
    const VariablesStandardInput& v = line.variables_input;
    if (v.sigma) return usage_error(err, RequestError{"sigma", *v.sigma, ONLY_WITH_VARIABLES});
    if (v.limits) return usage_error(err, RequestError{"limits", *v.limits, ONLY_WITH_VARIABLES});
    if (v.edition) return usage_error(err, RequestError{"edition", *v.edition, ONLY_WITH_VARIABLES});
    if (v.m) return usage_error(err, RequestError{"m", "", ONLY_WITH_VARIABLES});
    if (line.scheme_oc) return run_scheme_oc(line, out, err);
    if (line.at) return usage_error(err, RequestError{"at", *line.at, ONLY_WITH_SCHEME_OC});
    if (line.svg_file) return usage_error(err, RequestError{"svg", *line.svg_file, ONLY_WITH_SCHEME_OC});
    if (line.csv) return usage_error(err, RequestError{"csv", "", ONLY_WITH_SCHEME_OC});
    if (line.plan_only && line.input.scheme)
        return usage_error(err, RequestError{"plan-only", "", "one plan: leave --plan-only or --scheme out"});
    Checked<StandardRequest> checked = check_standard(line.input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    const StandardRequest& request = std::get<StandardRequest>(checked);
    const std::optional<std::vector<JudgedStandardPlan>> plans = judge_standard(request);
    if (!plans) {
        print_message(err, "%s", standard::BROKEN_TABLE_MESSAGE);
        return EXIT_FAILED;
    }
    if (line.plan_only) {
        out.put(plan_notation(evaluated_plan(plans->front().plan)));
        out.put('\n');
    } else if (line.json) {
        write_document(out, standard_document(request, *plans));
    } else {
        write_standard_text(request, *plans, out);
    }
    return EXIT_OK;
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
    command
        ->add_option("--stages", input.stages,
                     "1 (single, default), 2 (double) or 7 (multiple sampling), or by name")
        ->type_name("S");
    command->add_option("--yield", input.yield, "Yield fraction of the levels (0.95)")->type_name("Y");
    command->add_flag("--finite", input.finite, "The hypergeometric model of the lot of N");
    CLI::Option* json = command->add_flag("--json", line->json, "Print one JSON document");
    command->add_flag("--csv", line->csv, "With --scheme-oc: print the scheme's table as CSV")
        ->excludes(json);
    command->add_flag("--plan-only", line->plan_only, "Print only the plan, in the notation curve reads");
    command->add_flag("--scheme", input.scheme, "Normal, tightened and reduced plans side by side");
    command->add_flag("--rules", line->rules, "Print the switching rules");
    command->add_flag("--scheme-oc", line->scheme_oc,
                      "The OC of the switching scheme (normal and tightened under the switching rules)");
    command
        ->add_option("--at", line->at, "With --scheme-oc: the scheme at these percents instead of the grid")
        ->type_name("P,P,...");
    command
        ->add_option("--svg", line->svg_file,
                     "With --scheme-oc: draw the scheme's OC and its plans' into FILE")
        ->type_name("FILE");
    VariablesStandardInput& variables = line->variables_input;
    command->add_flag("--variables", line->variables,
                      "The plan of the variables standard (MIL-STD-414) instead of MIL-STD-105E's");
    command
        ->add_option("--sigma", variables.sigma,
                     "With --variables: the standard deviation unknown (default) or known")
        ->type_name("S");
    command
        ->add_option("--limits", variables.limits,
                     "With --variables: 1 (default) or 2 limits on the measurement")
        ->type_name("L");
    command->add_flag("--m", variables.m, "With --variables: one limit by Form 2 (M) instead of Form 1 (k)");
    command
        ->add_option(
            "--edition", variables.edition,
            "With --variables: 414 (MIL-STD-414, default) or z1.9 (ANSI/ASQ Z1.9, variability known)")
        ->type_name("E");
    return {command, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
