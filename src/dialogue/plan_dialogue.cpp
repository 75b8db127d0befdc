// Each plan's answers, brought into range, are the next plan's defaults.
#include "dialogue/plan_dialogue.hpp"

#include <optional>

#include "dialogue/batch_plans.hpp"
#include "dialogue/plan_evaluation.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/thread_count.hpp"
#include "numerics/fixed_effort/yield_range.hpp"

namespace varnoke::dialogue {

namespace {

constexpr std::int32_t DEFAULT_SAMPLE_SIZE = 100;
constexpr std::int32_t DEFAULT_ACCEPT_NUMBER = 0;

// One plan after the other, each text shown before the answer that follows
// it is read: the keyboard's way, and a batch run's on one thread. Nobody
// waits for the questions of a batch input file, so its texts are written
// once a plan (and when its answers end).
bool run_plans_step_by_step(RunState& state, fixed_effort::PlanAtYield& current) {
    PlanTexts texts;
    const bool typed = state.answers.from_console();
    auto ask = [&] {
        if (typed) emit(state, texts);
    };
    auto answers_ended = [&] {
        emit(state, texts);
        return false;
    };
    for (;;) {
        write_sample_size_question(texts, current.plan.n);
        ask();
        if (!read_answer(state.answers, current.plan.n)) return answers_ended();
        current.plan.n = sample_size_in_range(current.plan.n);
        write_sample_size_echo(texts, current.plan.n);

        write_accept_number_question(texts, current.plan.ac);
        ask();
        if (!read_answer(state.answers, current.plan.ac)) return answers_ended();
        current.plan.ac = accept_number_in_range(current.plan.ac, current.plan.n);
        write_accept_number_echo(texts, current.plan);

        write_yield_fraction_question(texts, current.yield_fraction);
        ask();
        if (!read_answer(state.answers, current.yield_fraction)) return answers_ended();
        const bool warning = yield_fraction_into_range(current.yield_fraction);
        write_yield_fraction_echo(texts, current.yield_fraction, warning);

        evaluate_plan(current, texts);
        write_more_plans_question(texts);
        emit(state, texts);
        if (!more_plans_wanted(state.answers)) return true;
    }
}

}  // namespace

void emit(RunState& state, PlanTexts& texts) {
    state.console.write(texts.console.text());
    state.report.write(texts.report.text());
    texts.clear();
}

void write_unfinished_plan(PlanTexts& texts, const fixed_effort::PlanAtYield& shown,
                           const fixed_effort::PlanAtYield& plan, int answered) {
    write_sample_size_question(texts, shown.plan.n);
    if (answered < 1) return;
    write_sample_size_echo(texts, plan.plan.n);
    write_accept_number_question(texts, shown.plan.ac);
    if (answered < 2) return;
    write_accept_number_echo(texts, plan.plan);
    write_yield_fraction_question(texts, shown.yield_fraction);
}

bool more_plans_wanted(AnswerSource& answers) {
    char reply = 'y';
    if (!read_answer(answers, reply)) return false;
    return reply != 'n' && reply != 'N';
}

bool run_plans(RunState& state) {
    fixed_effort::PlanAtYield current{{DEFAULT_SAMPLE_SIZE, DEFAULT_ACCEPT_NUMBER},
                                      fixed_effort::DEFAULT_YIELD_FRACTION};
    // Nobody waits for the answers of a batch input file, so its plans may be
    // evaluated ahead of the output; the keyboard's are asked one by one.
    // A batch input file that is not a regular file (a terminal, a pipe) is
    // read as the keyboard is, line by line.
    if (!state.answers.from_console()) {
        const unsigned threads = batch_thread_count();
        if (threads >= 2) {
            if (std::optional<BatchLines> lines = BatchLines::of_regular_file(state.answers.stream()))
                return run_batch_plans(state, *lines, current, threads);
        }
    }
    return run_plans_step_by_step(state, current);
}

}  // namespace varnoke::dialogue
