// The vertical axis of the special plans' OC pictures: the probability of
// acceptance from 0 to 100 % in ten ticks.
#pragma once

#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

inline FrameAxis percent_probability_axis() {
    FrameAxis y;
    y.max = 1.0;
    y.step = 0.1;
    y.ticks = 10;
    y.label = [](double p) { return value_label(100.0 * p); };
    return y;
}

}  // namespace varnoke::plan
