// varnoke-plan: OC curves of single-stage binomial sampling plans, and the
// smallest plan that meets a producer's and a consumer's risk point.
#include <cstdio>

#include "plan/command_line.hpp"
#include "plan/commands.hpp"

int main(int argc, char** argv) {
    using varnoke::plan::CommandLine;
    const CommandLine line = varnoke::plan::parse_command_line(argc, argv, stdout, stderr);
    switch (line.command) {
        case CommandLine::Command::curve:
            return varnoke::plan::run_curve(line.curve, stdout, stderr);
        case CommandLine::Command::design:
            return varnoke::plan::run_design(line.design, stdout, stderr);
        case CommandLine::Command::finished:
            break;
    }
    return line.exit_status;
}
