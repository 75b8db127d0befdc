// The results of one plan: its Percent Nonconforming values and its three
// quality levels, with the numerics' messages, in the plan's two texts.
#pragma once

#include "dialogue/text_buffer.hpp"
#include "numerics/plan.hpp"
#include "numerics/status.hpp"

namespace varnoke {

// A plan's three quality levels with their messages.
struct PlanLevels {
    NumericsResult aql;
    NumericsResult iql;
    NumericsResult uql;
};

// Both expect the plan invariants that the plan dialogue establishes: n >= 1,
// 0 <= ac <= n - 1 and 0.75 <= yield_fraction <= 0.99, and touch nothing
// else, so plans can be evaluated on several threads at once.
PlanLevels plan_levels(const PlanAtYield& plan);
// The results of the plan with the levels that plan_levels gave for it.
void write_evaluation(const PlanAtYield& plan, const PlanLevels& levels, PlanTexts& texts);

// Both in one.
inline void evaluate_plan(const PlanAtYield& plan, PlanTexts& texts) {
    write_evaluation(plan, plan_levels(plan), texts);
}

}  // namespace varnoke
