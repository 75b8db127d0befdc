// The plans of a batch input file on worker threads: the program's thread
// reads the answers and hands the plans on in groups; the workers format and
// evaluate them; their texts reach the console and the report in the order
// of the plans, byte for byte what a run on one thread writes.
#pragma once

#include "dialogue/plan_answers.hpp"
#include "dialogue/run_state.hpp"

namespace varnoke {

// Runs the plans of the batch input file from `current` (the defaults of the
// first) on `threads` worker threads; returns what run_plans returns.
bool run_batch_plans(RunState& state, PlanAtYield& current, unsigned threads);

}  // namespace varnoke
