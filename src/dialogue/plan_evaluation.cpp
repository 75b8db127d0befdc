#include "dialogue/plan_evaluation.hpp"

#include <cstdio>

#include "dialogue/print_and_write.hpp"
#include "numerics/quality_levels.hpp"

namespace varnoke {

namespace {

// Every result line starts with a line end on both streams; the console shows
// the two Percent Nonconforming lines with more space above them.
constexpr const char* LINE_LEAD = "\n";
constexpr const char* CONSOLE_ACCEPTABLE_LEAD = "\n\n\n";
constexpr const char* CONSOLE_REJECTABLE_LEAD = "\n\n";

}  // namespace

void evaluate_plan(const PlanAtYield& plan, Console& console, Report& report) {
    const std::int32_t n = plan.plan.n;
    const std::int32_t ac = plan.plan.ac;
    const std::int32_t rj = plan.plan.rj();
    const double acceptable_percent = static_cast<double>(ac) / static_cast<double>(n) * 100.0;
    const double rejectable_percent = static_cast<double>(rj) / static_cast<double>(n) * 100.0;

    print_and_write(console, report, CONSOLE_ACCEPTABLE_LEAD, LINE_LEAD,
                    "Acceptable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%", static_cast<long>(ac),
                    static_cast<long>(n), acceptable_percent);
    print_and_write(console, report, CONSOLE_REJECTABLE_LEAD, LINE_LEAD,
                    "Rejectable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%", static_cast<long>(rj),
                    static_cast<long>(n), rejectable_percent);

    // Each level is computed just before its line, and its messages are shown
    // on the console between the line before and the level's own. The yield
    // line is printed before the AQL is computed, but written to the report
    // only with it, so no message can split the report's lines.
    char yield_line[64];
    std::snprintf(yield_line, sizeof yield_line, "\n\nAt Yield/Rejection Percentage %5.1lf%%,",
                  100.0 * plan.yield_fraction);
    console.print(yield_line);
    const NumericsResult aql = AQL(n, ac, plan.yield_fraction);
    console.show_messages(aql.status);
    report.write(yield_line);
    print_and_write(console, report, LINE_LEAD, LINE_LEAD, "   ...the AQL is %7.3lf%%", aql.value);

    const NumericsResult iql = IQL(n, ac);
    console.show_messages(iql.status);
    print_and_write(console, report, LINE_LEAD, LINE_LEAD, "   ...the IQL is %7.3lf%%", iql.value);

    const NumericsResult uql = UQL(n, ac, plan.yield_fraction);
    console.show_messages(uql.status);
    print_and_write(console, report, LINE_LEAD, LINE_LEAD, "&  ...the UQL is %7.3lf%%", uql.value);
}

}  // namespace varnoke
