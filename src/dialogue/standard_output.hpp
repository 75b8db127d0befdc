// The end of the process's standard output, checked as careful command-line
// tools check it: output lost to a full disk, a closed descriptor or a broken
// pipe (with SIGPIPE ignored; by default that signal ends the program) makes
// the run a failure.
#pragma once

namespace varnoke::dialogue {

// Closes standard output. When any output to it failed (write_error, the
// errno of the first failure, or the closing itself) prints
// "varnoke: write error: <reason>" on standard error and returns 1;
// otherwise returns `status`.
int close_standard_output(int status, int write_error);

}  // namespace varnoke::dialogue
