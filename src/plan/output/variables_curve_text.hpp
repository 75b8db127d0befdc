// The text and the CSV of `variables curve`: the setting, the levels table
// with each plan's M (and the MSD with two limits), the AOQL of each plan
// under rectifying inspection, and the OC table with AOQ and ATI where they
// apply.
#pragma once

#include "plan/commands/variables_curve.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_variables_curve_text(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                                TextOutput& out);
void write_variables_curve_csv(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                               TextOutput& out);

}  // namespace varnoke::plan
