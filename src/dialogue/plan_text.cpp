#include "dialogue/plan_text.hpp"

#include "dialogue/plan_evaluation.hpp"

namespace varnoke::dialogue {

// The echo lines go to the console after a line end and a tab, to the report
// after a line end alone.

void write_sample_size_question(PlanTexts& texts, std::int32_t shown_n) {
    texts.console.write("\n\nWhat is the Sample Size ? [n=");
    texts.console.write(NumberText::integer(shown_n, 0));
    texts.console.write("] : ");
}

void write_sample_size_echo(PlanTexts& texts, std::int32_t n) {
    const NumberText number = NumberText::integer(n, 7);
    texts.console.write("\n\tSample Size: n =");
    texts.console.write(number);
    texts.report.write("\n\n*****************\n\nSample Size: n =");
    texts.report.write(number);
}

void write_accept_number_question(PlanTexts& texts, std::int32_t shown_ac) {
    texts.console.write("\n\nWhat is the Accept Number? [ac=");
    texts.console.write(NumberText::integer(shown_ac, 0));
    texts.console.write("] : ");
}

void write_accept_number_echo(PlanTexts& texts, const fixed_effort::Plan& plan) {
    const NumberText ac = NumberText::integer(plan.ac, 7);
    const NumberText rj = NumberText::integer(plan.rj(), 7);
    texts.console.write("\n\tAccept Number: ac =");
    texts.console.write(ac);
    texts.console.write("\n\tReject Number: rj =");
    texts.console.write(rj);
    texts.report.write("\nAccept Number: ac =");
    texts.report.write(ac);
    texts.report.write("\nReject Number: rj =");
    texts.report.write(rj);
}

void write_yield_fraction_question(PlanTexts& texts, double shown_yield_fraction) {
    texts.console.write(
        "\n\nDesired   Yield   Fraction at AQL\n    and Rejection Fraction at UQL ? [1-alpha=");
    texts.console.write(NumberText::fixed(shown_yield_fraction, 5, 3));
    texts.console.write("] : ");
}

void write_yield_fraction_echo(PlanTexts& texts, double yield_fraction, bool warning) {
    if (warning) texts.console.write("\n\tWARNING: Yield/Rejection Fraction is usually large.");
    const NumberText number = NumberText::fixed(yield_fraction, 5, 3);
    texts.console.write("\n\tYield/Rejection Fraction = ");
    texts.console.write(number);
    texts.report.write("\nYield/Rejection Fraction = ");
    texts.report.write(number);
}

void write_more_plans_question(PlanTexts& texts) {
    texts.console.write(
        "\n\nVARNOKE calculations for the current single-stage plan are complete."
        "\n\nDo you want to specify additional plans [Y|n] ? ");
}

void write_answered_plan(PlanTexts& texts, const AnsweredPlan& answered, const LevelResults& levels) {
    const fixed_effort::PlanAtYield& plan = answered.plan;
    write_sample_size_question(texts, answered.shown.plan.n);
    write_sample_size_echo(texts, plan.plan.n);
    write_accept_number_question(texts, answered.shown.plan.ac);
    write_accept_number_echo(texts, plan.plan);
    write_yield_fraction_question(texts, answered.shown.yield_fraction);
    write_yield_fraction_echo(texts, plan.yield_fraction, answered.yield_fraction_warning);
    write_evaluation(plan, levels, texts);
    write_more_plans_question(texts);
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

}  // namespace varnoke::dialogue
