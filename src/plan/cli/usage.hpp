// The command line's one-line messages on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "plan/commands/notes.hpp"
#include "plan/requests/percent_advice.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

// "varnoke-plan: <message> (try --help)" on `err`; returns EXIT_USAGE.
int usage_error(std::FILE* err, const std::string& message);
int usage_error(std::FILE* err, const RequestError& error);

// A refused request: bad usage as usage_error does, or, for a request beyond
// the work limit, "varnoke-plan: <message>" and EXIT_FAILED.
int request_refused(std::FILE* err, const RequestError& error);

// Each note of the numerics on a line of its own, after "varnoke-plan: ".
void print_notes(std::FILE* err, const NumericsNotes& notes);

// "varnoke-plan: warning: ... are read as percent ...", when the check gave that advice.
void print_advice(std::FILE* err, const std::optional<PercentAdvice>& advice);

}  // namespace varnoke::plan
