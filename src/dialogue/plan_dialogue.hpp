// The loop over plans: the three plan questions with their range rules, the
// echo of each plan on the console and in the report, and the question
// whether more plans follow.
#pragma once

#include "dialogue/run_state.hpp"

namespace varnoke {

// Sets the plan defaults and runs plans until the user declines more or the
// answers end. Returns true when the run ended at the additional-plans
// question (the normal end, or the answers ending there), false when the
// answers ended at one of a plan's own questions.
bool run_plans(RunState& state);

}  // namespace varnoke
