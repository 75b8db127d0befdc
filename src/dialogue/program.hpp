// One whole run of the program on a given console.
#pragma once

#include <cstdio>

namespace varnoke {

// Runs start-up and the plan dialogue with the answers read from console_in
// and every text written to console_out, then ends the run: writes out and
// closes the report file and closes the batch input file.
// Returns the exit status: 0 when the run ended at the additional-plans
// question, 1 when the input ended at any other question or the report file
// could not be written whole.
int run_program(std::FILE* console_in, std::FILE* console_out);

}  // namespace varnoke
