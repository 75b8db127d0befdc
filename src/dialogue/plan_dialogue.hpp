// The loop over plans: the three plan questions with their range rules, the
// echo of each plan on the console and in the report file, and the question
// whether more plans follow.
#pragma once

#include "run_state.hpp"

namespace varnoke {

// Sets the plan defaults and runs plans until the user declines more or the
// answer stream ends; prints the exit message in either case. Returns true
// when the run ended at the additional-plans question (the normal end, or the
// answer stream ending there), false when the answer stream ended at one of a
// plan's own questions.
bool run_plans(RunState& state);

// The last line of every run.
void print_exit_message(const RunState& state);

}  // namespace varnoke
