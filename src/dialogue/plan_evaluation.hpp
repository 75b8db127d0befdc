// The results of one plan: its Percent Nonconforming values and its three
// quality levels, printed on the console and written to the report file.
#pragma once

#include "dialogue/run_state.hpp"

namespace varnoke {

// Expects the plan invariants that the plan dialogue establishes: n >= 1,
// 0 <= ac <= n - 1, rj = ac + 1, 0.75 <= yield_fraction <= 0.99 and
// alpha = 1 - yield_fraction. Changes only quality_level.
void evaluate_plan(RunState& state);

}  // namespace varnoke
