// The options that the variables subcommands share: --known-sigma,
// --limits, --split, and the M's (--m, --m-lower, --m-upper); and the
// subcommands themselves, which `register_variables` puts under
// `varnoke-plan variables`.
#pragma once

#include "plan/cli/subcommand.hpp"
#include "plan/requests/variables_plans.hpp"

namespace CLI {
class App;
}

namespace varnoke::plan {

// --known-sigma, --limits N and --split F; with `m_options` also --m,
// --m-lower and --m-upper.
void add_variables_setting_options(CLI::App& command, VariablesSettingInput& setting, bool m_options);

// --m, --m-lower and --m-upper alone (for decide, whose limits and sigma
// are options of their own).
void add_m_options(CLI::App& command, VariablesSettingInput& setting);

Subcommand register_variables_curve(CLI::App& app);
Subcommand register_variables_assess(CLI::App& app);
Subcommand register_variables_design(CLI::App& app);
Subcommand register_variables_decide(CLI::App& app);

}  // namespace varnoke::plan
