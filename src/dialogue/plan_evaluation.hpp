// The results of one plan: its Percent Nonconforming values and its three
// quality levels, with the numerics' messages, in the plan's two texts.
#pragma once

#include "dialogue/text_buffer.hpp"
#include "numerics/plan.hpp"

namespace varnoke {

// Expects the plan invariants that the plan dialogue establishes: n >= 1,
// 0 <= ac <= n - 1 and 0.75 <= yield_fraction <= 0.99. Touches nothing but
// `texts`, so plans can be evaluated on several threads at once.
void evaluate_plan(const PlanAtYield& plan, PlanTexts& texts);

}  // namespace varnoke
