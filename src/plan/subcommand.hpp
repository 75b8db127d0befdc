// How a subcommand joins the command line: it adds itself and its options to
// the application and hands back what runs it once the line is parsed. The
// runner checks the values (through the command's own check, which needs no
// command line), writes its results to `out` and its messages to `err`, and
// returns the exit status.
#pragma once

#include <cstdio>
#include <functional>

#include "plan/population_model.hpp"
#include "plan/request_error.hpp"
#include "plan/risk_points.hpp"
#include "plan/text_output.hpp"
#include "plan/varnoke_levels.hpp"

namespace CLI {
class App;
}

namespace varnoke::plan {

constexpr int EXIT_USAGE = 2;   // bad usage
constexpr int RUN_FAILURE = 1;  // a request that cannot be met, a file that cannot be written
constexpr int PLAN_FAILS = 3;   // assess: the plan does not meet both points

struct Subcommand {
    CLI::App* app = nullptr;
    std::function<int(TextOutput& out, std::FILE* err)> run;
};

Subcommand register_curve(CLI::App& app);
Subcommand register_assess(CLI::App& app);
Subcommand register_design(CLI::App& app);
Subcommand register_standard(CLI::App& app);
Subcommand register_serve(CLI::App& app);

// The options that more than one subcommand has: --lot and --poisson; --aql,
// --uql, --yield, --alpha and --beta.
void add_model_options(CLI::App& command, ModelInput& model);
void add_risk_options(CLI::App& command, RiskInput& risks);

// "varnoke-plan: <message> (try --help)" on `err`; returns EXIT_USAGE.
int usage_error(std::FILE* err, const std::string& message);
int usage_error(std::FILE* err, const RequestError& error);

// Each note of the numerics on a line of its own, after "varnoke-plan: ".
void print_notes(std::FILE* err, const NumericsNotes& notes);

}  // namespace varnoke::plan
