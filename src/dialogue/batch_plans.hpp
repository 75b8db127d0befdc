// The plans of a batch input file on worker threads: the program's thread
// cuts the file into answer lines; the workers convert, evaluate and format
// the plans; their texts reach the console and the report in the order of
// the plans, byte for byte what a run on one thread writes.
#pragma once

#include "dialogue/batch_lines.hpp"
#include "dialogue/plan_answers.hpp"
#include "dialogue/run_state.hpp"

namespace varnoke::dialogue {

// Runs the plans whose answers `lines` holds from `current` (the defaults of
// the first) with `threads` threads in all: the program's thread, which
// reads, and threads - 1 workers. Leaves the last plan in `current`; returns
// what run_plans returns.
bool run_batch_plans(RunState& state, BatchLines& lines, fixed_effort::PlanAtYield& current,
                     unsigned threads);

}  // namespace varnoke::dialogue
