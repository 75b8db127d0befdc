// The results of one plan: its Percent Nonconforming values and its three
// quality levels, with the numerics' messages, in the plan's two texts.
#pragma once

#include "dialogue/text_buffer.hpp"
#include "numerics/fixed_effort/plan.hpp"
#include "numerics/fixed_effort/status.hpp"

namespace varnoke::dialogue {

// A plan's three quality levels with their messages.
struct LevelResults {
    fixed_effort::NumericsResult aql;
    fixed_effort::NumericsResult iql;
    fixed_effort::NumericsResult uql;
};

// Both expect the plan invariants that the plan dialogue establishes: n >= 1,
// 0 <= ac <= n - 1 and 0.75 <= yield_fraction <= 0.99, and touch nothing
// else, so plans can be evaluated on several threads at once.
LevelResults level_results(const fixed_effort::PlanAtYield& plan);
// The results of the plan with the levels that level_results gave for it.
void write_evaluation(const fixed_effort::PlanAtYield& plan, const LevelResults& levels, PlanTexts& texts);

// Both in one.
inline void evaluate_plan(const fixed_effort::PlanAtYield& plan, PlanTexts& texts) {
    write_evaluation(plan, level_results(plan), texts);
}

}  // namespace varnoke::dialogue
