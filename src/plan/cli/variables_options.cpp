#include "plan/cli/variables_options.hpp"

#include <CLI/CLI.hpp>

namespace varnoke::plan {

void add_m_options(CLI::App& command, VariablesSettingInput& setting) {
    command.add_option("--m", setting.m, "The plan by its M (percent): write it n alone")->type_name("M");
    command
        .add_option("--m-lower", setting.m_lower, "Two limits: a separate M for the lower limit (percent)")
        ->type_name("M");
    command
        .add_option("--m-upper", setting.m_upper, "Two limits: a separate M for the upper limit (percent)")
        ->type_name("M");
}

void add_variables_setting_options(CLI::App& command, VariablesSettingInput& setting, bool m_options) {
    command.add_flag("--known-sigma", setting.known_sigma, "Sigma known (default: unknown, estimated by s)");
    command
        .add_option("--limits", setting.limits,
                    "1 (default) or 2 limits on the measurement (2: the M-method)")
        ->type_name("N");
    command
        .add_option("--split", setting.split,
                    "Two limits: the share of the nonconforming fraction above U, 0 ... 1 (0.5: centred)")
        ->type_name("F");
    if (m_options) add_m_options(command, setting);
}

}  // namespace varnoke::plan
