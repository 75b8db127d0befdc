// The pictures of a sequential plan: its lines (the count of nonconforming
// items against n, the acceptance and rejection lines with the whole
// numbers they give, the truncation) with a sample path and its decision;
// the OC and the ASN of the truncated plan beside Wald's approximation.
// Wide for the command line, narrow for a phone's screen.
#pragma once

#include "plan/commands/sequential.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

void write_sequential_lines_picture(TextOutput& out, const SequentialRequest& request,
                                    const SequentialResult& result,
                                    PictureLayout layout = PictureLayout::wide);
void write_sequential_oc_picture(TextOutput& out, const SequentialRequest& request,
                                 const SequentialResult& result, PictureLayout layout = PictureLayout::wide);
void write_sequential_asn_picture(TextOutput& out, const SequentialRequest& request,
                                  const SequentialResult& result, PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
