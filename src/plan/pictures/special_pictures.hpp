// The pictures of chain, skip-lot and continuous sampling, on the frame of
// every picture: the OC of a ChSP-1 plan between the single plans n/0 and
// n/1; the OC of a skip-lot plan over its reference plan's; the AOQ of a
// CSP plan with its AOQL marked, and its AFI.
#pragma once

#include "plan/commands/chain.hpp"
#include "plan/commands/csp.hpp"
#include "plan/commands/skiplot.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_chain_picture(TextOutput& out, const ChainRequest& request, const ChainResult& result);
void write_skiplot_picture(TextOutput& out, const SkipLotRequest& request, const SkipLotResult& result);

enum class CspPicture { aoq, afi };
void write_csp_picture(TextOutput& out, const CspRequest& request, const CspResult& result,
                       CspPicture picture);

}  // namespace varnoke::plan
