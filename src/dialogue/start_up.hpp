// Start of a run: the banner, the choice of keyboard or batch input, the batch
// input file, the report with its header, and the introduction.
#pragma once

#include "dialogue/file_names.hpp"
#include "dialogue/run_state.hpp"

namespace varnoke::dialogue {

// The names that start-up asks for; used nowhere after it.
struct StartUpNames {
    char inp_name[NAME_BUFFER_SIZE] = {};  // base name of at most 8 characters + ".inp"
    char out_name[NAME_BUFFER_SIZE] = {};  // base name of at most 8 characters + ".out"
};

// Runs the whole start-up once. On a true return the answers come from their
// source, the report is open or has no file, and the header is written;
// false means the input ended before start-up was over.
bool start_up(RunState& state);

// Asks on the console until the answer begins with K or B (k and b folded)
// and returns the letter; '\0' when the console input ended.
char choose_input_mode(Console& console);

// Asks on the console for the batch input file's name and opens it as the
// answer source; when it cannot be opened, the answers stay on the console.
// The batch base name becomes the report's default name either way.
// False when the console input ended.
bool open_batch_input(RunState& state, StartUpNames& names);

// Asks for the report's name and opens it, with FALLBACK_REPORT_NAME as the
// one fall-back and then no report file at all. False when the answers ended.
bool open_report_file(RunState& state, StartUpNames& names);

}  // namespace varnoke::dialogue
