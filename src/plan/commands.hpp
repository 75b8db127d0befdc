// The two subcommands of varnoke-plan, once their options are checked. Each
// writes its results to `out`, its error messages and the messages of the
// numerics to `err`, and returns the exit status.
#pragma once

#include <cstdio>

#include "plan/command_line.hpp"

namespace varnoke::plan {

int run_curve(const CurveOptions& options, std::FILE* out, std::FILE* err);
int run_design(const DesignOptions& options, std::FILE* out, std::FILE* err);

}  // namespace varnoke::plan
