// The results of one plan: its Percent Nonconforming values and its three
// quality levels, printed on the console and written to the report.
#pragma once

#include "dialogue/console.hpp"
#include "dialogue/report.hpp"
#include "numerics/plan.hpp"

namespace varnoke {

// Expects the plan invariants that the plan dialogue establishes: n >= 1,
// 0 <= ac <= n - 1 and 0.75 <= yield_fraction <= 0.99.
void evaluate_plan(const PlanAtYield& plan, Console& console, Report& report);

}  // namespace varnoke
