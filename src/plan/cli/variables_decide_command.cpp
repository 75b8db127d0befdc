// The variables decide subcommand on the command line: the measurements
// from a file, standard input (-) or a summary, and the decision with exit
// status 0 (accept) or 3 (reject).
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "plan/cli/usage.hpp"
#include "plan/cli/variables_options.hpp"
#include "plan/commands/variables_decide.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"
#include "plan/output/variables_decide_json.hpp"
#include "plan/output/variables_decide_text.hpp"
#include "plan/requests/variables_measurements.hpp"

namespace varnoke::plan {

namespace {

// The largest measurements file read: far above 100000 numbers of any
// width, small enough to hold.
constexpr std::size_t MAX_DATA_BYTES = std::size_t{64} << 20;

struct VariablesDecideLine {
    VariablesDecideInput input;
    VariablesSettingInput m;
    std::optional<std::string> plan;
    std::optional<std::string> file;
    bool json = false;
};

// The whole of `stream`, or the reason it could not be read.
std::optional<std::string> read_all(std::FILE* stream, std::string& why) {
    std::string text;
    char block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, stream);
        text.append(block, got);
        if (text.size() > MAX_DATA_BYTES) {
            why = "larger than 64 MiB";
            return std::nullopt;
        }
        if (got < sizeof block) break;
    }
    if (std::ferror(stream)) {
        why = std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return text;
}

int run(VariablesDecideLine line, TextOutput& out, std::FILE* err) {
    VariablesDecideInput& input = line.input;
    input.m = line.m.m;
    input.m_lower = line.m.m_lower;
    input.m_upper = line.m.m_upper;
    if (line.plan) input.plan = {*line.plan};
    if (line.file) {
        if (line.file->empty()) return usage_error(err, "FILE: the value is empty");
        const bool standard_input = *line.file == "-";
        input.data_source = standard_input ? "standard input" : *line.file;
        errno = 0;
        std::FILE* stream = standard_input ? stdin : std::fopen(line.file->c_str(), "rb");
        if (stream == nullptr) {
            print_message(err, "cannot read %s: %s", line.file->c_str(), std::strerror(errno));
            return EXIT_USAGE;
        }
        std::string why;
        input.data = read_all(stream, why);
        if (!standard_input) std::fclose(stream);
        if (!input.data) {
            print_message(err, "cannot read %s: %s", input.data_source.c_str(), why.c_str());
            return EXIT_USAGE;
        }
    }
    Checked<VariablesDecideRequest> checked = check_variables_decide(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        // The measurements are named by their file, not by an option.
        if (error->parameter == MEASUREMENTS_PARAMETER) {
            if (error->value.empty()) return usage_error(err, error->problem);
            print_message(err, "%s: %s", error->value.c_str(), error->problem.c_str());
            return EXIT_USAGE;
        }
        return usage_error(err, *error);
    }
    const VariablesDecideRequest& request = std::get<VariablesDecideRequest>(checked);
    const VariablesDecision decision = decide_variables(request);
    if (line.json) {
        write_document(out, variables_decide_document(request, decision));
    } else {
        write_variables_decide_text(request, decision, out);
    }
    return decision.decision.accepted ? EXIT_OK : EXIT_PLAN_FAILS;
}

}  // namespace

Subcommand register_variables_decide(CLI::App& app) {
    auto line = std::make_shared<VariablesDecideLine>();
    VariablesDecideInput& input = line->input;
    CLI::App* decide = app.add_subcommand(
        "decide", "The decision on a lot from its measurements or their summary (status 0 accept, 3 reject)");
    decide->add_option("plan", line->plan, "The plan n,k (or n with --m)")->type_name("PLAN");
    decide
        ->add_option("file", line->file,
                     "The measurements: one number a line, a CSV file (--column), - for standard input")
        ->type_name("FILE");
    decide->add_option("--mean", input.mean, "The lot's mean, instead of measurements")->type_name("X");
    decide->add_option("--sd", input.sd, "The lot's sample standard deviation s, with --mean")
        ->type_name("S");
    decide->add_option("--sigma", input.sigma, "Sigma known: its value (s is then shown, not used)")
        ->type_name("S");
    decide->add_option("--lower", input.lower, "The lower limit L: a measurement below it does not conform")
        ->type_name("L");
    decide->add_option("--upper", input.upper, "The upper limit U: a measurement above it does not conform")
        ->type_name("U");
    add_m_options(*decide, line->m);
    decide
        ->add_option("--column", input.column,
                     "The CSV column of the measurements, by name or number (from 1)")
        ->type_name("C");
    decide->add_flag("--json", line->json, "Print one JSON document");
    return {decide, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
