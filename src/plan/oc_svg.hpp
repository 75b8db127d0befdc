// An SVG picture of the OC curves of one or more plans: probability of
// acceptance against percent nonconforming, both axes in percent, the AQL,
// IQL and UQL of each plan marked on its curve and on the percent axis, and a
// legend beside the plot that names each plan with its levels.
//
// Each plan has its own colour and its own dash pattern, so the curves stay
// apart when printed in grey; the marks are open shapes (circle AQL, square
// IQL, triangle UQL).
#pragma once

#include "plan/curve.hpp"

namespace varnoke::plan {

void write_oc_svg(TextOutput& out, const CurveRequest& request, const CurveLevels& levels);

}  // namespace varnoke::plan
