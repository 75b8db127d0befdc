// The pictures of a sequential plan: its lines (the count of nonconforming
// items against n, the acceptance and rejection lines with the whole
// numbers they give, the truncation) with a sample path and its decision;
// the OC and the ASN of the truncated plan beside Wald's approximation.
#pragma once

#include "plan/commands/sequential.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_sequential_lines_picture(TextOutput& out, const SequentialRequest& request,
                                    const SequentialResult& result);
void write_sequential_oc_picture(TextOutput& out, const SequentialRequest& request,
                                 const SequentialResult& result);
void write_sequential_asn_picture(TextOutput& out, const SequentialRequest& request,
                                  const SequentialResult& result);

}  // namespace varnoke::plan
