// The loop over plans: the three plan questions with their range rules, the
// echo of each plan on the console and in the report, its evaluation, and
// the question whether more plans follow.
#pragma once

#include "dialogue/run_state.hpp"

namespace varnoke::dialogue {

// Sets the plan defaults and runs plans until the user declines more or the
// answers end. Returns true when the run ended at the additional-plans
// question (the normal end, or the answers ending there), false when the
// answers ended at one of a plan's own questions. Plans from a batch input
// file that is a regular file are evaluated on the threads that
// start_batch_threads started, with the same output as one after the other.
bool run_plans(RunState& state);

}  // namespace varnoke::dialogue
