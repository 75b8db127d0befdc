#include "dialogue/plan_evaluation.hpp"

#include "numerics/fixed_effort/quality_levels.hpp"

namespace varnoke::dialogue {

namespace {

// "<count> / <n> = <percent>%" after the label; each number is formatted
// once for both texts.
void write_percent_tail(TextBuffer& text, const NumberText& count, const NumberText& n,
                        const NumberText& percent) {
    text.write(count);
    text.write(" / ");
    text.write(n);
    text.write(" = ");
    text.write(percent);
    text.write("%");
}

// The numerics' messages, on the console only, without line ends: they stand
// between the lines before and after them.
void write_messages(TextBuffer& console, const fixed_effort::NumericsStatus& status) {
    fixed_effort::for_each_message(
        status, [&console](const char* message) { console.write(std::string_view(message)); });
}

// A level's messages, then its line on both texts; every result line starts
// with a line end.
template <std::size_t N>
void write_level(PlanTexts& texts, const char (&line_start)[N], const fixed_effort::NumericsResult& level) {
    const NumberText number = NumberText::fixed(level.value, 7, 3);
    write_messages(texts.console, level.status);
    for (TextBuffer* text : {&texts.console, &texts.report}) {
        text->write(line_start);
        text->write(number);
        text->write("%");
    }
}

}  // namespace

LevelResults level_results(const fixed_effort::PlanAtYield& plan) {
    const std::int32_t n = plan.plan.n;
    const std::int32_t ac = plan.plan.ac;
    return {fixed_effort::AQL(n, ac, plan.yield_fraction), fixed_effort::IQL(n, ac),
            fixed_effort::UQL(n, ac, plan.yield_fraction)};
}

void write_evaluation(const fixed_effort::PlanAtYield& plan, const LevelResults& levels, PlanTexts& texts) {
    const std::int32_t n = plan.plan.n;
    const std::int32_t ac = plan.plan.ac;
    const std::int32_t rj = plan.plan.rj();
    const double acceptable_percent = static_cast<double>(ac) / static_cast<double>(n) * 100.0;
    const double rejectable_percent = static_cast<double>(rj) / static_cast<double>(n) * 100.0;

    // The console shows the two Percent Nonconforming lines with more space
    // above them than the report.
    const NumberText n_text = NumberText::integer(n, 0);
    const NumberText ac_text = NumberText::integer(ac, 0);
    const NumberText rj_text = NumberText::integer(rj, 0);
    const NumberText acceptable = NumberText::fixed(acceptable_percent, 7, 3);
    const NumberText rejectable = NumberText::fixed(rejectable_percent, 7, 3);
    texts.console.write("\n\n\nAcceptable Percent Nonconforming: 100 * ");
    write_percent_tail(texts.console, ac_text, n_text, acceptable);
    texts.console.write("\n\nRejectable Percent Nonconforming: 100 * ");
    write_percent_tail(texts.console, rj_text, n_text, rejectable);
    texts.report.write("\nAcceptable Percent Nonconforming: 100 * ");
    write_percent_tail(texts.report, ac_text, n_text, acceptable);
    texts.report.write("\nRejectable Percent Nonconforming: 100 * ");
    write_percent_tail(texts.report, rj_text, n_text, rejectable);

    // The AQL's messages stand on the console between the yield line and the
    // AQL line; the report, which has no messages, keeps the two together.
    const NumberText percentage = NumberText::fixed(100.0 * plan.yield_fraction, 5, 1);
    for (TextBuffer* text : {&texts.console, &texts.report}) {
        text->write("\n\nAt Yield/Rejection Percentage ");
        text->write(percentage);
        text->write("%,");
    }
    write_level(texts, "\n   ...the AQL is ", levels.aql);
    write_level(texts, "\n   ...the IQL is ", levels.iql);
    write_level(texts, "\n&  ...the UQL is ", levels.uql);
}

}  // namespace varnoke::dialogue
