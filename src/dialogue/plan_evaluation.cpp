#include "dialogue/plan_evaluation.hpp"

#include <string_view>

#include "numerics/quality_levels.hpp"

namespace varnoke {

namespace {

// Every result line starts with a line end on both texts; the console shows
// the two Percent Nonconforming lines with more space above them.
constexpr std::string_view LINE_LEAD = "\n";
constexpr std::string_view CONSOLE_ACCEPTABLE_LEAD = "\n\n\n";
constexpr std::string_view CONSOLE_REJECTABLE_LEAD = "\n\n";

// "<label>%ld / %ld = %7.3lf%%" into one text.
void write_percent_line(TextBuffer& text, std::string_view lead, std::string_view label, std::int32_t count,
                        std::int32_t n, double percent) {
    text.write(lead);
    text.write(label);
    text.write_integer(count, 0);
    text.write(" / ");
    text.write_integer(n, 0);
    text.write(" = ");
    text.write_fixed(percent, 7, 3);
    text.write("%");
}

void write_percent_lines(PlanTexts& texts, std::string_view console_lead, std::string_view label,
                         std::int32_t count, std::int32_t n, double percent) {
    write_percent_line(texts.console, console_lead, label, count, n, percent);
    write_percent_line(texts.report, LINE_LEAD, label, count, n, percent);
}

// "\n<label>%7.3lf%%" into one text.
void write_level_line(TextBuffer& text, std::string_view label, double level) {
    text.write(LINE_LEAD);
    text.write(label);
    text.write_fixed(level, 7, 3);
    text.write("%");
}

// The numerics' messages, on the console only, without line ends: they stand
// between the lines before and after them.
void write_messages(TextBuffer& console, const NumericsStatus& status) {
    for_each_message(status, [&console](const char* message) { console.write(message); });
}

// A level's messages, then its line on both texts.
void write_level(PlanTexts& texts, std::string_view label, const NumericsResult& level) {
    write_messages(texts.console, level.status);
    write_level_line(texts.console, label, level.value);
    write_level_line(texts.report, label, level.value);
}

void write_yield_line(TextBuffer& text, double yield_fraction) {
    text.write("\n\nAt Yield/Rejection Percentage ");
    text.write_fixed(100.0 * yield_fraction, 5, 1);
    text.write("%,");
}

}  // namespace

void evaluate_plan(const PlanAtYield& plan, PlanTexts& texts) {
    const std::int32_t n = plan.plan.n;
    const std::int32_t ac = plan.plan.ac;
    const std::int32_t rj = plan.plan.rj();
    const double acceptable_percent = static_cast<double>(ac) / static_cast<double>(n) * 100.0;
    const double rejectable_percent = static_cast<double>(rj) / static_cast<double>(n) * 100.0;

    write_percent_lines(texts, CONSOLE_ACCEPTABLE_LEAD, "Acceptable Percent Nonconforming: 100 * ", ac, n,
                        acceptable_percent);
    write_percent_lines(texts, CONSOLE_REJECTABLE_LEAD, "Rejectable Percent Nonconforming: 100 * ", rj, n,
                        rejectable_percent);

    // The AQL's messages stand on the console between the yield line and the
    // AQL line; the report, which has no messages, keeps the two together.
    const NumericsResult aql = AQL(n, ac, plan.yield_fraction);
    write_yield_line(texts.console, plan.yield_fraction);
    write_yield_line(texts.report, plan.yield_fraction);
    write_level(texts, "   ...the AQL is ", aql);
    write_level(texts, "   ...the IQL is ", IQL(n, ac));
    write_level(texts, "&  ...the UQL is ", UQL(n, ac, plan.yield_fraction));
}

}  // namespace varnoke
