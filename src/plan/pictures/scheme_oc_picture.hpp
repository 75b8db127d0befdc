// The picture of the scheme's OC: the long-run probability of acceptance of
// the switching scheme against the quality, beside the OC curves of its
// normal and tightened plans, the scheme's AQL, IQL and UQL marked on its
// curve and on the quality axis, on the one frame of every picture (wide for
// the command line, narrow for a phone's screen).
#pragma once

#include "plan/commands/scheme_oc.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

void write_scheme_oc_picture(TextOutput& out, const SchemeOcRequest& request, const SchemeOcResult& result,
                             PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
