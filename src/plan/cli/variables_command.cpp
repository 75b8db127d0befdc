// `varnoke-plan variables`: the commands of plans by variables under one
// name (curve, assess, design, decide).
#include <CLI/CLI.hpp>
#include <vector>

#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/cli/variables_options.hpp"

namespace varnoke::plan {

Subcommand register_variables(CLI::App& app) {
    CLI::App* variables = app.add_subcommand(
        "variables",
        "Plans by variables (n,k): OC and levels, assessment, design, and the decision on a lot");
    variables->require_subcommand(0, 1);
    variables->footer(
        "Plans by variables: n,k (for example 44,1.311), or n alone with --m M. See varnoke-plan(1).");
    const std::vector<Subcommand> commands = {
        register_variables_curve(*variables), register_variables_assess(*variables),
        register_variables_design(*variables), register_variables_decide(*variables)};
    return {variables, [commands](TextOutput& out, std::FILE* err) {
                for (const Subcommand& command : commands) {
                    if (command.app->parsed()) return command.run(out, err);
                }
                return usage_error(err, "a variables command is required: curve, assess, design or decide");
            }};
}

}  // namespace varnoke::plan
