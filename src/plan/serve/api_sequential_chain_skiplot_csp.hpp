// The endpoints of the special plans' commands: /api/sequential-design,
// /api/sequential-curve, /api/chain, /api/chain-design, /api/skiplot,
// /api/csp and /api/csp-design, each taking the command's options as
// parameters of the same names and answering with its --json document. The
// commands themselves (how a query becomes each one's input) serve the
// endpoints of their CSV and pictures too.
#pragma once

#include <vector>

#include "plan/commands/chain.hpp"
#include "plan/commands/csp.hpp"
#include "plan/commands/sequential.hpp"
#include "plan/commands/skiplot.hpp"
#include "plan/serve/api_command.hpp"

namespace varnoke::plan {

// `sequential curve` with `curve`, else `sequential design`.
ApiCommand<SequentialInput, SequentialRequest, SequentialResult> sequential_command(bool curve);
ApiCommand<ChainInput, ChainRequest, ChainResult> chain_command();
ApiCommand<ChainDesignInput, ChainDesignRequest, ChainDesignResult> chain_design_command();
ApiCommand<SkipLotInput, SkipLotRequest, SkipLotResult> skiplot_command();
ApiCommand<CspInput, CspRequest, CspResult> csp_command();
ApiCommand<CspDesignInput, CspDesignRequest, CspDesignResult> csp_design_command();

void add_special_plan_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
