// The horizontal axis of every picture: the quality in percent, from 0 to
// the curve result's axis, titled for the model.
#pragma once

#include <string>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

FrameAxis quality_frame_axis(const PercentAxis& axis);

// "Percent nonconforming (%)", "Percent nonconforming in the lot (%)",
// "Nonconformities per 100 units".
std::string quality_axis_title(const exact::Model& model);

// The qualities at which a curve is drawn: SEGMENTS + 1 from 0 to the end.
inline constexpr int CURVE_SEGMENTS = 400;
inline double curve_quality(const PercentAxis& axis, int i) {
    return axis.max * i / CURVE_SEGMENTS;
}

}  // namespace varnoke::plan
