// A run: start-up, the plans, and the end of the run, which is the one place
// where the two files are closed.
#include "program.hpp"

#include "plan_dialogue.hpp"
#include "run_state.hpp"
#include "start_up.hpp"

namespace varnoke {

namespace {

// Writes out and closes the report file; false when any of it was lost.
bool close_report_file(RunState& state) {
    if (state.report_file == nullptr) return true;
    bool written = std::ferror(state.report_file) == 0;
    if (std::fflush(state.report_file) != 0) written = false;
    if (std::fclose(state.report_file) != 0) written = false;
    state.report_file = nullptr;
    return written;
}

void close_batch_input(RunState& state) {
    if (state.answer_stream != nullptr && state.answer_stream != state.console_in)
        std::fclose(state.answer_stream);
    state.answer_stream = nullptr;
}

}  // namespace

int run_program(std::FILE* console_in, std::FILE* console_out) {
    RunState state;
    state.console_in = console_in;
    state.console_out = console_out;

    int status = 1;
    if (start_up(state)) {
        if (run_plans(state)) status = 0;
    } else {
        print_exit_message(state);
    }

    close_batch_input(state);
    if (!close_report_file(state)) {
        std::fprintf(state.console_out, "\tCannot write to Output filename : %s\n", state.out_name);
        status = 1;
    }
    std::fflush(state.console_out);
    return status;
}

}  // namespace varnoke
