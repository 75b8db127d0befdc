// Each plan's answers, brought into range, are the next plan's defaults. The
// ranges make every plan one that the evaluation can take: n >= 1,
// 0 <= ac <= n - 1, rj = ac + 1 and a yield fraction in [0.75, 0.99].
#include "plan_dialogue.hpp"

#include <cstdio>

#include "answer_reading.hpp"
#include "plan_evaluation.hpp"
#include "print_and_write.hpp"

namespace varnoke {

namespace {

constexpr std::int32_t DEFAULT_SAMPLE_SIZE = 100;
constexpr std::int32_t DEFAULT_ACCEPT_NUMBER = 0;
constexpr double DEFAULT_YIELD_FRACTION = 0.95;
constexpr double HIGHEST_YIELD_FRACTION = 0.99;
constexpr double LOWEST_YIELD_FRACTION = 0.75;

// The echo lines go to the console after a tab and to the report file without.
constexpr const char* CONSOLE_ECHO_LEAD = "\n\t";
constexpr const char* REPORT_ECHO_LEAD = "\n";

bool ask_sample_size(RunState& state) {
    std::fprintf(state.console_out, "\n\nWhat is the Sample Size ? [n=%ld] : ", static_cast<long>(state.n));
    if (!read_answer(state, state.n)) return false;
    if (state.n < 1) state.n = 1;
    if (state.report_file != nullptr) std::fputs("\n\n*****************\n", state.report_file);
    print_and_write(state, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Sample Size: n =%7ld",
                    static_cast<long>(state.n));
    return true;
}

bool ask_accept_number(RunState& state) {
    std::fprintf(state.console_out,
                 "\n\nWhat is the Accept Number? [ac=%ld] : ", static_cast<long>(state.ac));
    if (!read_answer(state, state.ac)) return false;
    // n >= 1 here, so n - 1 cannot overflow; the upper bound comes first.
    if (state.ac > state.n - 1) state.ac = state.n - 1;
    if (state.ac < 0) state.ac = 0;
    print_and_write(state, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Accept Number: ac =%7ld",
                    static_cast<long>(state.ac));
    state.rj = state.ac + 1;
    print_and_write(state, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Reject Number: rj =%7ld",
                    static_cast<long>(state.rj));
    return true;
}

bool ask_yield_fraction(RunState& state) {
    std::fputs("\n\nDesired   Yield   Fraction at AQL", state.console_out);
    std::fprintf(state.console_out,
                 "\n    and Rejection Fraction at UQL ? [1-alpha=%5.3lf] : ", state.yield_fraction);
    if (!read_answer(state, state.yield_fraction)) return false;
    // Strict comparisons: the limits themselves stay, without a warning.
    if (state.yield_fraction > HIGHEST_YIELD_FRACTION) state.yield_fraction = HIGHEST_YIELD_FRACTION;
    if (state.yield_fraction < LOWEST_YIELD_FRACTION) {
        std::fputs("\n\tWARNING: Yield/Rejection Fraction is usually large.", state.console_out);
        state.yield_fraction = LOWEST_YIELD_FRACTION;
    }
    print_and_write(state, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Yield/Rejection Fraction = %5.3lf",
                    state.yield_fraction);
    state.alpha = 1.0 - state.yield_fraction;
    return true;
}

// False when the answer is n or N, or when the answer stream has ended; an
// empty answer keeps the "y" set before the question and continues.
bool more_plans_wanted(RunState& state) {
    state.reply = 'y';
    std::fputs("\n\nVARNOKE calculations for the current single-stage plan are complete.", state.console_out);
    std::fputs("\n\nDo you want to specify additional plans [Y|n] ? ", state.console_out);
    if (!read_answer(state, state.reply)) return false;
    return state.reply != 'n' && state.reply != 'N';
}

}  // namespace

void print_exit_message(const RunState& state) {
    std::fputs("\n\nExiting VARNOKE...\n\n", state.console_out);
}

bool run_plans(RunState& state) {
    state.n = DEFAULT_SAMPLE_SIZE;
    state.ac = DEFAULT_ACCEPT_NUMBER;
    state.rj = DEFAULT_ACCEPT_NUMBER + 1;
    state.yield_fraction = DEFAULT_YIELD_FRACTION;

    for (;;) {
        if (!ask_sample_size(state) || !ask_accept_number(state) || !ask_yield_fraction(state)) {
            // The answers ran out mid-plan: that plan is not evaluated.
            print_exit_message(state);
            return false;
        }
        evaluate_plan(state);
        if (!more_plans_wanted(state)) break;
    }
    print_exit_message(state);
    return true;
}

}  // namespace varnoke
