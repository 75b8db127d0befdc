// One whole run of the program on a given console.
#pragma once

#include <cstdio>

namespace varnoke::dialogue {

// Runs start-up and the plan dialogue with the answers read from console_in
// and every text written to console_out, then ends the run: writes out and
// closes the report file and closes the batch input file.
// Returns the exit status: 0 when the run ended at the additional-plans
// question, 1 when the input ended at any other question or the report file
// could not be written whole.
// When console_write_error is given it receives the errno of the first
// output to the console that failed, 0 when none did; the run itself goes on
// whatever the console does.
int run_program(std::FILE* console_in, std::FILE* console_out, int* console_write_error = nullptr);

}  // namespace varnoke::dialogue
