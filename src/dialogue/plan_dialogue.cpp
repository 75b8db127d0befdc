// Each plan's answers, brought into range, are the next plan's defaults.
#include "dialogue/plan_dialogue.hpp"

#include <optional>

#include "dialogue/batch_plans.hpp"
#include "dialogue/plan_answers.hpp"
#include "dialogue/plan_evaluation.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/text_buffer.hpp"

namespace varnoke::dialogue {

namespace {

// Writes what the texts hold to the console and the report, and empties them.
void emit(RunState& state, PlanTexts& texts) {
    state.console.write(texts.console.text());
    state.report.write(texts.report.text());
    texts.clear();
}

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
    const char* const line = state.answers.line;
    for (;;) {
        write_sample_size_question(texts, current.plan.n);
        ask();
        if (!read_answer_line(state.answers)) return answers_ended();
        take_answer(current, PlanQuestion::sample_size, line);
        write_sample_size_echo(texts, current.plan.n);

        write_accept_number_question(texts, current.plan.ac);
        ask();
        if (!read_answer_line(state.answers)) return answers_ended();
        take_answer(current, PlanQuestion::accept_number, line);
        write_accept_number_echo(texts, current.plan);

        write_yield_fraction_question(texts, current.yield_fraction);
        ask();
        if (!read_answer_line(state.answers)) return answers_ended();
        const bool warning = take_answer(current, PlanQuestion::yield_fraction, line);
        write_yield_fraction_echo(texts, current.yield_fraction, warning);

        evaluate_plan(current, texts);
        write_more_plans_question(texts);
        emit(state, texts);
        if (!read_answer_line(state.answers) || declines_more_plans(line)) return true;
    }
}

}  // namespace

bool run_plans(RunState& state) {
    fixed_effort::PlanAtYield current = first_plan_defaults();
    // Nobody waits for the answers of a batch input file, so its plans may be
    // evaluated ahead of the output; the keyboard's are asked one by one, and
    // so are those of a batch input file that is not a regular file (a
    // terminal, a pipe), line by line.
    if (const std::optional<bool> ended_at_reply = run_batch_plans(state, current)) return *ended_at_reply;
    return run_plans_step_by_step(state, current);
}

}  // namespace varnoke::dialogue
