// The picture of the OC curves of one or more plans: probability of
// acceptance against the quality, both in percent, the AQL, IQL and UQL of
// each plan marked on its curve and on the percent axis (circle, square,
// triangle), reference lines at the levels' probabilities, and a legend that
// names each plan with its levels.
#pragma once

#include "plan/commands/curve.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_oc_picture(TextOutput& out, const CurveRequest& request, const CurveResult& result);

}  // namespace varnoke::plan
