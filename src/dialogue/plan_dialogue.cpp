// Each plan's answers, brought into range, are the next plan's defaults. The
// ranges make every plan one that the evaluation can take: n >= 1,
// 0 <= ac <= n - 1 and a yield fraction in [0.75, 0.99].
#include "dialogue/plan_dialogue.hpp"

#include "dialogue/plan_evaluation.hpp"
#include "dialogue/print_and_write.hpp"
#include "numerics/yield_range.hpp"

namespace varnoke {

namespace {

constexpr std::int32_t DEFAULT_SAMPLE_SIZE = 100;
constexpr std::int32_t DEFAULT_ACCEPT_NUMBER = 0;

// The echo lines go to the console after a tab and to the report without.
constexpr const char* CONSOLE_ECHO_LEAD = "\n\t";
constexpr const char* REPORT_ECHO_LEAD = "\n";

bool ask_sample_size(RunState& state, Plan& plan) {
    state.console.printf("\n\nWhat is the Sample Size ? [n=%ld] : ", static_cast<long>(plan.n));
    if (!read_answer(state.answers, plan.n)) return false;
    if (plan.n < 1) plan.n = 1;
    state.report.write("\n\n*****************\n");
    print_and_write(state.console, state.report, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Sample Size: n =%7ld",
                    static_cast<long>(plan.n));
    return true;
}

bool ask_accept_number(RunState& state, Plan& plan) {
    state.console.printf("\n\nWhat is the Accept Number? [ac=%ld] : ", static_cast<long>(plan.ac));
    if (!read_answer(state.answers, plan.ac)) return false;
    // n >= 1 here, so n - 1 cannot overflow; the upper bound comes first.
    if (plan.ac > plan.n - 1) plan.ac = plan.n - 1;
    if (plan.ac < 0) plan.ac = 0;
    print_and_write(state.console, state.report, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Accept Number: ac =%7ld",
                    static_cast<long>(plan.ac));
    print_and_write(state.console, state.report, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD, "Reject Number: rj =%7ld",
                    static_cast<long>(plan.rj()));
    return true;
}

bool ask_yield_fraction(RunState& state, double& yield_fraction) {
    state.console.print("\n\nDesired   Yield   Fraction at AQL");
    state.console.printf("\n    and Rejection Fraction at UQL ? [1-alpha=%5.3lf] : ", yield_fraction);
    if (!read_answer(state.answers, yield_fraction)) return false;
    // Strict comparisons: the limits themselves stay, without a warning.
    if (yield_fraction > HIGHEST_YIELD_FRACTION) yield_fraction = HIGHEST_YIELD_FRACTION;
    if (yield_fraction < LOWEST_YIELD_FRACTION) {
        state.console.print("\n\tWARNING: Yield/Rejection Fraction is usually large.");
        yield_fraction = LOWEST_YIELD_FRACTION;
    }
    print_and_write(state.console, state.report, CONSOLE_ECHO_LEAD, REPORT_ECHO_LEAD,
                    "Yield/Rejection Fraction = %5.3lf", yield_fraction);
    return true;
}

// False when the answer is n or N, or when the answers have ended; an empty
// answer keeps the "y" set before the question and continues.
bool more_plans_wanted(RunState& state) {
    char reply = 'y';
    state.console.print("\n\nVARNOKE calculations for the current single-stage plan are complete.");
    state.console.print("\n\nDo you want to specify additional plans [Y|n] ? ");
    if (!read_answer(state.answers, reply)) return false;
    return reply != 'n' && reply != 'N';
}

}  // namespace

bool run_plans(RunState& state) {
    PlanAtYield current{{DEFAULT_SAMPLE_SIZE, DEFAULT_ACCEPT_NUMBER}, DEFAULT_YIELD_FRACTION};
    for (;;) {
        // Answers that run out mid-plan leave that plan unevaluated.
        if (!ask_sample_size(state, current.plan) || !ask_accept_number(state, current.plan) ||
            !ask_yield_fraction(state, current.yield_fraction)) {
            return false;
        }
        evaluate_plan(current, state.console, state.report);
        if (!more_plans_wanted(state)) return true;
    }
}

}  // namespace varnoke
