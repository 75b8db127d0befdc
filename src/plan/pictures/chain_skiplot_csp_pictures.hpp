// The pictures of chain, skip-lot and continuous sampling, on the frame of
// every picture: the OC of a ChSP-1 plan between the single plans n/0 and
// n/1; the OC of a skip-lot plan over its reference plan's; the AOQ of a
// CSP plan with its AOQL marked, and its AFI. Wide for the command line,
// narrow for a phone's screen.
#pragma once

#include "plan/commands/chain.hpp"
#include "plan/commands/csp.hpp"
#include "plan/commands/skiplot.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

void write_chain_picture(TextOutput& out, const ChainRequest& request, const ChainResult& result,
                         PictureLayout layout = PictureLayout::wide);
void write_skiplot_picture(TextOutput& out, const SkipLotRequest& request, const SkipLotResult& result,
                           PictureLayout layout = PictureLayout::wide);

enum class CspPicture { aoq, afi };
void write_csp_picture(TextOutput& out, const CspRequest& request, const CspResult& result,
                       CspPicture picture, PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
