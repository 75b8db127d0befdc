// The text and the CSV of the curve command: the levels table (with
// varnoke's printed values where they differ), the AOQL of each plan under
// rectifying inspection, the OC table with the ASN, AOQ and ATI where they
// apply, and the decisions by stage of plans of several stages.
#pragma once

#include "plan/commands/curve.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_curve_text(const CurveRequest& request, const CurveResult& result, TextOutput& out);
void write_curve_csv(const CurveRequest& request, const CurveResult& result, TextOutput& out);

}  // namespace varnoke::plan
