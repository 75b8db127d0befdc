#include "plan/commands/percent_axis.hpp"

#include <algorithm>
#include <cmath>

namespace varnoke::plan {

namespace {

constexpr double MARGIN = 1.15;  // how far past the largest UQL the axis reaches
constexpr int MAX_TICKS = 10;
constexpr double ROUND_STEPS[] = {1.0, 2.0, 2.5, 5.0};

}  // namespace

PercentAxis percent_axis(double largest_uql, double limit) {
    const double reach = std::min(largest_uql * MARGIN, limit);
    // Start a decade below the step that ten ticks would need, and take the
    // first round step that covers the reach in at most ten ticks.
    double decade = std::pow(10.0, std::floor(std::log10(reach / MAX_TICKS)) - 1.0);
    for (;;) {
        for (const double round : ROUND_STEPS) {
            const double step = round * decade;
            const double ticks = std::ceil(reach / step - 1e-9);
            if (ticks <= MAX_TICKS) {
                PercentAxis axis;
                axis.tick_step = step;
                axis.ticks = static_cast<int>(ticks);
                axis.max = std::min(ticks * step, limit);
                return axis;
            }
        }
        decade *= 10.0;
    }
}

}  // namespace varnoke::plan
