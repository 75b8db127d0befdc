#include "plan/cli/common_options.hpp"

#include <CLI/CLI.hpp>

namespace varnoke::plan {

void add_model_options(CLI::App& command, ModelInput& model) {
    command.add_option("--lot", model.lot, "A finite lot of N units (hypergeometric model)")->type_name("N");
    command.add_flag("--poisson", model.poisson,
                     "The Poisson model (qualities in nonconformities per 100 units)");
}

void add_risk_options(CLI::App& command, RiskInput& risks) {
    command.add_option("--aql", risks.aql, "Producer's point P1, in percent (1 or 1%)")->type_name("P1");
    command.add_option("--uql", risks.uql, "Consumer's point P2, in percent; also named --rql and --ltpd")
        ->type_name("P2");
    command.add_option("--rql", risks.rql, "The consumer's point P2 (the same as --uql)")->type_name("P2");
    command.add_option("--ltpd", risks.ltpd, "The consumer's point P2 (the same as --uql)")->type_name("P2");
    command.add_option("--yield", risks.yield, "Acceptance at P1 and rejection at P2 of at least Y (0.95)")
        ->type_name("Y");
    command.add_option("--alpha", risks.alpha, "Producer's risk A: acceptance at P1 of at least 1 - A")
        ->type_name("A");
    command.add_option("--beta", risks.beta, "Consumer's risk B: acceptance at P2 of at most B")
        ->type_name("B");
}

}  // namespace varnoke::plan
