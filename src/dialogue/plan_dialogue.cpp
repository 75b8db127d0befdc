// Each plan's answers, brought into range, are the next plan's defaults.
#include "dialogue/plan_dialogue.hpp"

#include "dialogue/batch_plans.hpp"
#include "dialogue/plan_evaluation.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/thread_count.hpp"
#include "numerics/yield_range.hpp"

namespace varnoke {

namespace {

constexpr std::int32_t DEFAULT_SAMPLE_SIZE = 100;
constexpr std::int32_t DEFAULT_ACCEPT_NUMBER = 0;

// One plan after the other, each text shown before the answer that follows
// it is read: the keyboard's way, and a batch run's on one thread.
bool run_plans_step_by_step(RunState& state, PlanAtYield& current) {
    PlanTexts texts;
    for (;;) {
        write_sample_size_question(texts, current.plan.n);
        emit(state, texts);
        if (!read_answer(state.answers, current.plan.n)) return false;
        current.plan.n = sample_size_in_range(current.plan.n);
        write_sample_size_echo(texts, current.plan.n);

        write_accept_number_question(texts, current.plan.ac);
        emit(state, texts);
        if (!read_answer(state.answers, current.plan.ac)) return false;
        current.plan.ac = accept_number_in_range(current.plan.ac, current.plan.n);
        write_accept_number_echo(texts, current.plan);

        write_yield_fraction_question(texts, current.yield_fraction);
        emit(state, texts);
        if (!read_answer(state.answers, current.yield_fraction)) return false;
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

int read_plan_answers(AnswerSource& answers, PlanAtYield& plan, bool& yield_fraction_warning) {
    if (!read_answer(answers, plan.plan.n)) return 0;
    plan.plan.n = sample_size_in_range(plan.plan.n);
    if (!read_answer(answers, plan.plan.ac)) return 1;
    plan.plan.ac = accept_number_in_range(plan.plan.ac, plan.plan.n);
    if (!read_answer(answers, plan.yield_fraction)) return 2;
    yield_fraction_warning = yield_fraction_into_range(plan.yield_fraction);
    return 3;
}

void write_unfinished_plan(PlanTexts& texts, const PlanAtYield& shown, const PlanAtYield& plan, int answered) {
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
    PlanAtYield current{{DEFAULT_SAMPLE_SIZE, DEFAULT_ACCEPT_NUMBER}, DEFAULT_YIELD_FRACTION};
    // Nobody waits for the answers of a batch input file, so its plans may be
    // evaluated ahead of the output; the keyboard's are asked one by one.
    if (!state.answers.from_console()) {
        const unsigned threads = batch_thread_count();
        if (threads >= 2) return run_batch_plans(state, current, threads);
    }
    return run_plans_step_by_step(state, current);
}

}  // namespace varnoke
