#include "dialogue/plan_text.hpp"

#include <string_view>

#include "dialogue/plan_evaluation.hpp"

namespace varnoke {

namespace {

// The echo lines go to the console after a tab and to the report without.
constexpr std::string_view CONSOLE_ECHO_LEAD = "\n\t";
constexpr std::string_view REPORT_ECHO_LEAD = "\n";

// "<label>%7ld" on both texts, each after its lead.
void write_count_echo(PlanTexts& texts, std::string_view label, std::int32_t value) {
    texts.console.write(CONSOLE_ECHO_LEAD);
    texts.console.write(label);
    texts.console.write_integer(value, 7);
    texts.report.write(REPORT_ECHO_LEAD);
    texts.report.write(label);
    texts.report.write_integer(value, 7);
}

}  // namespace

void write_sample_size_question(PlanTexts& texts, std::int32_t shown_n) {
    texts.console.write("\n\nWhat is the Sample Size ? [n=");
    texts.console.write_integer(shown_n, 0);
    texts.console.write("] : ");
}

void write_sample_size_echo(PlanTexts& texts, std::int32_t n) {
    texts.report.write("\n\n*****************\n");
    write_count_echo(texts, "Sample Size: n =", n);
}

void write_accept_number_question(PlanTexts& texts, std::int32_t shown_ac) {
    texts.console.write("\n\nWhat is the Accept Number? [ac=");
    texts.console.write_integer(shown_ac, 0);
    texts.console.write("] : ");
}

void write_accept_number_echo(PlanTexts& texts, const Plan& plan) {
    write_count_echo(texts, "Accept Number: ac =", plan.ac);
    write_count_echo(texts, "Reject Number: rj =", plan.rj());
}

void write_yield_fraction_question(PlanTexts& texts, double shown_yield_fraction) {
    texts.console.write("\n\nDesired   Yield   Fraction at AQL");
    texts.console.write("\n    and Rejection Fraction at UQL ? [1-alpha=");
    texts.console.write_fixed(shown_yield_fraction, 5, 3);
    texts.console.write("] : ");
}

void write_yield_fraction_echo(PlanTexts& texts, double yield_fraction, bool warning) {
    if (warning) texts.console.write("\n\tWARNING: Yield/Rejection Fraction is usually large.");
    constexpr std::string_view label = "Yield/Rejection Fraction = ";
    texts.console.write(CONSOLE_ECHO_LEAD);
    texts.console.write(label);
    texts.console.write_fixed(yield_fraction, 5, 3);
    texts.report.write(REPORT_ECHO_LEAD);
    texts.report.write(label);
    texts.report.write_fixed(yield_fraction, 5, 3);
}

void write_more_plans_question(PlanTexts& texts) {
    texts.console.write("\n\nVARNOKE calculations for the current single-stage plan are complete.");
    texts.console.write("\n\nDo you want to specify additional plans [Y|n] ? ");
}

void write_answered_plan(PlanTexts& texts, const AnsweredPlan& answered) {
    const PlanAtYield& plan = answered.plan;
    write_sample_size_question(texts, answered.shown.plan.n);
    write_sample_size_echo(texts, plan.plan.n);
    write_accept_number_question(texts, answered.shown.plan.ac);
    write_accept_number_echo(texts, plan.plan);
    write_yield_fraction_question(texts, answered.shown.yield_fraction);
    write_yield_fraction_echo(texts, plan.yield_fraction, answered.yield_fraction_warning);
    evaluate_plan(plan, texts);
    write_more_plans_question(texts);
}

}  // namespace varnoke
