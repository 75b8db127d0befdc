// The plans of a batch input file on several threads: the ordered ring
// (ordered_ring.hpp) runs the plan job (plan_blocks.hpp) on them, and the
// texts reach the console and the report in the order of the plans, byte
// for byte what a run on one thread writes.
#pragma once

#include <optional>

#include "dialogue/run_state.hpp"
#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::dialogue {

// Starts the threads of a batch run into state.batch_threads, when the
// answers come from a batch input file that is a regular file and
// batch_thread_count() is 2 or more; as many as the system will make of
// them. Called before the report is opened, so that nothing that a run on
// threads needs can fail once the report has been emptied.
void start_batch_threads(RunState& state);

// Runs the plans from `current` (the defaults of the first) on the threads
// that start_batch_threads started and leaves the last plan in `current`;
// returns what run_plans returns. Nothing when the run cannot use them (no
// thread besides the program's, no room for the ring): the plans are then
// to be run one by one, and nothing has been read or written.
std::optional<bool> run_batch_plans(RunState& state, fixed_effort::PlanAtYield& current);

}  // namespace varnoke::dialogue
