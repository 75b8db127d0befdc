// varnoke-plan: OC curves, levels, assessment and design of attribute
// sampling plans of one or more stages.
#include <cstdio>
#include <new>

#include "plan/command_line.hpp"
#include "plan/program_message.hpp"
#include "plan/standard_descriptors.hpp"

int main(int argc, char** argv) {
    varnoke::plan::occupy_closed_standard_descriptors();
    varnoke::plan::TextOutput out(stdout);
    int status = 0;
    try {
        status = varnoke::plan::run_command_line(argc, argv, out, stderr);
    } catch (const std::bad_alloc&) {
        varnoke::plan::print_message(stderr, "out of memory");
        return 1;
    }
    return varnoke::plan::close_standard_output(out, stdout, stderr, status);
}
