// A run: start-up, the plans, and the end of the run, which is the one place
// where the exit message is printed and the files are closed.
#include "dialogue/program.hpp"

#include "dialogue/file_names.hpp"
#include "dialogue/plan_dialogue.hpp"
#include "dialogue/run_state.hpp"
#include "dialogue/start_up.hpp"

namespace varnoke::dialogue {

namespace {

// The last line of every run.
void print_exit_message(Console& console) {
    console.print("\n\nExiting VARNOKE...\n\n");
}

}  // namespace

int run_program(std::FILE* console_in, std::FILE* console_out, int* console_write_error) {
    RunState state(console_in, console_out);

    const bool ended_at_reply = start_up(state) && run_plans(state);
    print_exit_message(state.console);

    int status = ended_at_reply ? 0 : 1;
    if (!state.report.close()) {
        state.console.printf("\tCannot write to Output filename : %s\n",
                             shown_name(state.report.name()).data());
        status = 1;
    }
    state.console.flush();
    if (console_write_error != nullptr) *console_write_error = state.console.write_error();
    return status;
}

}  // namespace varnoke::dialogue
