#include "dialogue/plan_evaluation.hpp"

#include <cstdio>

#include "numerics/quality_levels.hpp"

namespace varnoke {

namespace {

constexpr const char* kAcceptableLine = "\nAcceptable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%";
constexpr const char* kRejectableLine = "\nRejectable Percent Nonconforming: 100 * %ld / %ld = %7.3lf%%";
constexpr const char* kYieldLine = "\n\nAt Yield/Rejection Percentage %5.1lf%%,";
constexpr const char* kAqlLine = "\n   ...the AQL is %7.3lf%%";
constexpr const char* kIqlLine = "\n   ...the IQL is %7.3lf%%";
constexpr const char* kUqlLine = "\n&  ...the UQL is %7.3lf%%";

// The console shows the two Percent Nonconforming lines with more space above
// them than the report does; the texts are otherwise the same.
constexpr const char* kConsoleAcceptableLead = "\n\n";
constexpr const char* kConsoleRejectableLead = "\n";

}  // namespace

void evaluate_plan(RunState& state) {
    std::FILE* const console = state.console_out;
    std::FILE* const report = state.report_file;
    const long n = state.n;
    const long ac = state.ac;
    const long rj = state.rj;

    const double acceptable_percent = static_cast<double>(state.ac) / static_cast<double>(state.n) * 100.0;
    const double rejectable_percent = static_cast<double>(state.rj) / static_cast<double>(state.n) * 100.0;
    const double yield_percent = 100.0 * state.yield_fraction;

    std::fputs(kConsoleAcceptableLead, console);
    std::fprintf(console, kAcceptableLine, ac, n, acceptable_percent);
    std::fputs(kConsoleRejectableLead, console);
    std::fprintf(console, kRejectableLine, rj, n, rejectable_percent);
    if (report != nullptr) {
        std::fprintf(report, kAcceptableLine, ac, n, acceptable_percent);
        std::fprintf(report, kRejectableLine, rj, n, rejectable_percent);
    }

    // Each level is computed just before its line, so that a message of the
    // numerics stands on the console between the previous line and the level's.
    std::fprintf(console, kYieldLine, yield_percent);
    state.quality_level = AQL(state.n, state.ac, state.yield_fraction, console);
    std::fprintf(console, kAqlLine, state.quality_level);
    if (report != nullptr) {
        std::fprintf(report, kYieldLine, yield_percent);
        std::fprintf(report, kAqlLine, state.quality_level);
    }

    state.quality_level = IQL(state.n, state.ac, console);
    std::fprintf(console, kIqlLine, state.quality_level);
    if (report != nullptr) {
        std::fprintf(report, kIqlLine, state.quality_level);
    }

    state.quality_level = UQL(state.n, state.ac, state.yield_fraction, console);
    std::fprintf(console, kUqlLine, state.quality_level);
    if (report != nullptr) {
        std::fprintf(report, kUqlLine, state.quality_level);
    }
}

}  // namespace varnoke
