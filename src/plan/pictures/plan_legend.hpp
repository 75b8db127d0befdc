// A plan's name in the legend of a picture: its label, or for a plan of
// more than two stages, whose notation is wider than a legend, its samples
// and its last stage ("7 samples of 32, last Ac 6, Re 7").
#pragma once

#include <string>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

std::string legend_name(const exact::SamplingPlan& plan, const std::string& label);

}  // namespace varnoke::plan
