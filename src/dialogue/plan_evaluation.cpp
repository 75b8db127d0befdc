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

void evaluate_plan(RunState& state) {
    const long n = state.n;
    const long ac = state.ac;
    const long rj = state.rj;
    const double acceptable_percent = static_cast<double>(state.ac) / static_cast<double>(state.n) * 100.0;
    const double rejectable_percent = static_cast<double>(state.rj) / static_cast<double>(state.n) * 100.0;

    print_and_write(state, CONSOLE_ACCEPTABLE_LEAD, LINE_LEAD,
                    "Acceptable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%", ac, n,
                    acceptable_percent);
    print_and_write(state, CONSOLE_REJECTABLE_LEAD, LINE_LEAD,
                    "Rejectable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%", rj, n,
                    rejectable_percent);

    // Each level is computed just before its line, so that a message of the
    // numerics stands on the console between the line before and the level's
    // own. The yield line is printed before the AQL is computed, but written
    // to the report only with it, so no message can split the report's lines.
    char yield_line[64];
    std::snprintf(yield_line, sizeof yield_line, "\n\nAt Yield/Rejection Percentage %5.1lf%%,",
                  100.0 * state.yield_fraction);
    std::fputs(yield_line, state.console_out);
    state.quality_level = AQL(state.n, state.ac, state.yield_fraction, state.console_out);
    if (state.report_file != nullptr) std::fputs(yield_line, state.report_file);
    print_and_write(state, LINE_LEAD, LINE_LEAD, "   ...the AQL is %7.3lf%%", state.quality_level);

    state.quality_level = IQL(state.n, state.ac, state.console_out);
    print_and_write(state, LINE_LEAD, LINE_LEAD, "   ...the IQL is %7.3lf%%", state.quality_level);

    state.quality_level = UQL(state.n, state.ac, state.yield_fraction, state.console_out);
    print_and_write(state, LINE_LEAD, LINE_LEAD, "&  ...the UQL is %7.3lf%%", state.quality_level);
}

}  // namespace varnoke
