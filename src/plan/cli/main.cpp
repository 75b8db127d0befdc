// varnoke-plan: OC curves, levels, assessment and design of attribute
// sampling plans of one or more stages.
#include <cstdio>
#include <new>

#include "plan/cli/command_line.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/program_message.hpp"
#include "plan/cli/closed_descriptors.hpp"

int main(int argc, char** argv) {
    varnoke::plan::occupy_closed_descriptors();
    varnoke::plan::TextOutput out(stdout);
    int status = 0;
    try {
        status = varnoke::plan::run_command_line(argc, argv, out, stderr);
    } catch (const std::bad_alloc&) {
        varnoke::plan::print_message(stderr, "out of memory");
        return varnoke::plan::EXIT_FAILED;
    }
    return varnoke::plan::finish_output(out, stdout, stderr, status);
}
