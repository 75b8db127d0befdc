// The command line of varnoke-plan: the two subcommands, their options and
// the checks on their values, with the conventions of a Debian tool (--help
// and --version on standard output, one line on standard error and exit
// status 2 for bad usage).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plan/plan.hpp"

namespace varnoke::plan {

constexpr int EXIT_USAGE = 2;   // bad usage
constexpr int RUN_FAILURE = 1;  // a request that cannot be met, or a file that cannot be written

struct CurveOptions {
    std::vector<Plan> plans;
    double yield_fraction = 0.95;
    std::string svg_file;  // empty: no picture
    bool csv = false;
};

struct DesignOptions {
    double aql_percent = 0.0;  // producer's point
    double uql_percent = 0.0;  // consumer's point
    double alpha = 0.05;       // producer's risk
    double beta = 0.05;        // consumer's risk
};

struct CommandLine {
    enum class Command { curve, design, finished };
    Command command = Command::finished;
    CurveOptions curve;
    DesignOptions design;
    int exit_status = 0;  // when finished: 0 after --help or --version, EXIT_USAGE after bad usage
};

// Parses and checks argv. Help and version texts go to `out`, the one-line
// message about bad usage goes to `err`; both leave the command `finished`.
CommandLine parse_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace varnoke::plan
