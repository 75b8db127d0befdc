// The command line of varnoke-plan, with the conventions of a Debian tool:
// --help and --version on standard output, bad usage as one line on standard
// error with exit status 2, and a write error on standard output as one line
// and status 1.
#pragma once

#include <cstdio>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

// Parses argv and runs the subcommand it names, writing to `out` and `err`.
int run_command_line(int argc, const char* const* argv, TextOutput& out, std::FILE* err);

// After the run: flushes and closes `stream` (the stream of `out`), and when
// anything written to it failed says "varnoke-plan: write error: <reason>"
// on `err` and returns 1; otherwise returns `status`.
int finish_output(TextOutput& out, std::FILE* stream, std::FILE* err, int status);

}  // namespace varnoke::plan
