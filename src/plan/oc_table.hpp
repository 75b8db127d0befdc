// The rows of an OC table: the probability of acceptance of every plan at a
// grid of percents nonconforming, and at each plan's AQL, IQL and UQL.
#pragma once

#include <string>
#include <vector>

#include "plan/percent_axis.hpp"
#include "plan/plan.hpp"

namespace varnoke::plan {

struct OcRow {
    double percent = 0.0;            // percent nonconforming
    std::vector<double> acceptance;  // P(X <= ac) of each plan, in the plans' order
    std::string level;               // "AQL of n=50, ac=2" on a level row, empty on a grid row
};

// Grid rows at every tick_step / rows_per_tick from 0 to axis.max, and one row
// at each level of each plan, all in increasing percent (a level row after a
// grid row of the same percent). plans and levels have the same length.
std::vector<OcRow> oc_rows(const std::vector<Plan>& plans, const std::vector<QualityLevels>& levels,
                           const PercentAxis& axis, int rows_per_tick);

}  // namespace varnoke::plan
