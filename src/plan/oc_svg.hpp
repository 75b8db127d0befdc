// An SVG picture of the OC curves of one or more plans: probability of
// acceptance against percent nonconforming, both axes in percent, the AQL,
// IQL and UQL of each plan marked on its curve and on the percent axis, and a
// legend that names each plan with its levels.
//
// Each plan has its own colour and its own dash pattern, so the curves stay
// apart when printed in grey; the marks are open shapes (circle AQL, square
// IQL, triangle UQL).
#pragma once

#include <cstdio>
#include <vector>

#include "plan/percent_axis.hpp"
#include "plan/plan.hpp"

namespace varnoke::plan {

void write_oc_svg(std::FILE* out, const std::vector<Plan>& plans, const std::vector<QualityLevels>& levels,
                  double yield_fraction, const PercentAxis& axis);

}  // namespace varnoke::plan
