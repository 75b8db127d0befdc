// The options that more than one subcommand has: --lot and --poisson (the
// model); --aql, --uql, --yield, --alpha and --beta (the risk points).
#pragma once

#include "plan/requests/model.hpp"
#include "plan/requests/risk_points.hpp"

namespace CLI {
class App;
}

namespace varnoke::plan {

void add_model_options(CLI::App& command, ModelInput& model);
void add_risk_options(CLI::App& command, RiskInput& risks);

}  // namespace varnoke::plan
