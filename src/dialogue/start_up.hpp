// Start of a run: the banner, the choice of keyboard or batch input, the batch
// input file, the report file with its header, and the introduction.
#pragma once

#include "run_state.hpp"

namespace varnoke {

// Runs the whole start-up once. On a true return answer_stream is set,
// report_file is open or none and the header is written; false means the
// input ended before start-up was over.
bool start_up(RunState& state);

// Asks on the console until the answer begins with K or B (k and b folded)
// and stores the letter in state.mode. False when the console input ended.
bool choose_input_mode(RunState& state);

// Asks on the console for the batch input file's name and opens it as
// answer_stream; when it cannot be opened, falls back to keyboard input.
// The batch base name becomes the report file's default name either way.
// False when the console input ended.
bool open_batch_input(RunState& state);

// Asks on the answer stream for the report file's name and opens it, with
// "varnoke.out" as the one fallback and then no report file at all.
// False when the answer stream ended.
bool open_report_file(RunState& state);

}  // namespace varnoke
