// The percent-nonconforming axis of an OC curve: from 0 to a little past the
// largest UQL, in round ticks.
#pragma once

namespace varnoke::plan {

struct PercentAxis {
    double max = 0.0;        // right end, a whole number of ticks, at most the limit
    double tick_step = 0.0;  // 1, 2, 2.5 or 5 times a power of ten
    int ticks = 0;           // max / tick_step
};

// The axis ends at the first tick at or beyond 1.15 times largest_uql, with
// the finest round step that needs at most ten ticks; it never goes past
// `limit` (100 for proportions, infinity for the Poisson model's rates).
// Precondition: 0 < largest_uql <= limit.
PercentAxis percent_axis(double largest_uql, double limit = 100.0);

}  // namespace varnoke::plan
