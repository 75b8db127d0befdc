#include "markdown_report.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "plan_sweep.hpp"
#include "printed_value.hpp"
#include "program_levels.hpp"

namespace varnoke::accuracy {

namespace {

constexpr std::size_t WORST_LISTED = 12;
constexpr std::size_t MESSAGE_SITES_LISTED = 12;

std::string range_name(int r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d to %d", SIZE_RANGES[r].lowest, SIZE_RANGES[r].highest);
    return text;
}

// "0.123 % (45)", or "0 (of 1234)" when nothing differs.
std::string share(long long part, long long whole) {
    char text[64];
    if (whole == 0) return "-";
    if (part == 0) return "0";
    std::snprintf(text, sizeof text, "%.3f %% (%lld)",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole), part);
    return text;
}

std::string points(long double error) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2Le", error);
    return text;
}

// The IQL does not depend on the yield fraction, so none is named for it.
std::string yield_text(const Sample& s) {
    if (s.level == Level::IQL) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", YIELD_FRACTIONS[s.yield_index]);
    return text;
}

std::string plan_text(const Sample& s) {
    char text[96];
    if (s.level == Level::IQL) {
        std::snprintf(text, sizeof text, "n = %d, ac = %d, IQL", s.plan.n, s.plan.ac);
    } else {
        std::snprintf(text, sizeof text, "n = %d, ac = %d, %s at %s", s.plan.n, s.plan.ac, name_of(s.level),
                      yield_text(s).c_str());
    }
    return text;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string printed_exact(long double percent) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3Lf", percent);
    return text;
}

void write_method(const AccuracyTally& tally, const ReportContext& context, std::FILE* out) {
    const Cell all = tally.pooled(-1, -1, -1);
    std::fprintf(out, "# Accuracy of the printed quality levels\n\n");
    std::fprintf(out,
                 "Written by `varnoke_accuracy` (tools/accuracy). To write it again:\n\n"
                 "```sh\n"
                 "cmake --preset default -DVARNOKE_BUILD_TOOLS=ON\n"
                 "cmake --build --preset default --target accuracy_report\n"
                 "```\n\n");
    std::fprintf(out, "## What was compared\n\n");
    std::fprintf(
        out,
        "- Plans: every plan with 1 <= n <= %d and every accept number 0 <= ac <= n - 1 (%zu plans), and a "
        "sample of %zu plans with %d < n <= %d (%zu sample sizes on a geometric grid; for each the small "
        "accept numbers, accept numbers at fixed fractions of n from 0.1 %% to 99 %%, and the three "
        "largest).\n",
        context.every_plan_up_to, context.every_plan_count, context.sample_plan_count,
        context.every_plan_up_to, context.sample_up_to, context.sample_size_count);
    std::fprintf(
        out,
        "- Levels: the AQL, IQL and UQL of each plan at the yield fractions 0.75, 0.90, 0.95 and 0.99, "
        "%lld values in all. The IQL does not depend on the yield fraction; it is counted under each, as "
        "every plan block prints it.\n",
        all.compared);
    std::fprintf(
        out,
        "- Computed: each level from the program's own AQL, IQL and UQL functions, which the report lines "
        "print; the messages are counted from the status that the numerics return with each level.\n");
    std::fprintf(
        out,
        "- Exact: Boost.Math's `ibeta_inv` in long double (64-bit significand) on I_q(ac + 1, n - ac) = "
        "1 - yield fraction, 0.5 and yield fraction. Where it threw, bisection on Boost's `ibeta` in long "
        "double gave the value (%lld values); oracle failures: %zu. As a check on the oracle, Boost's "
        "inverse in double precision without promotion agrees with it within %s points everywhere",
        tally.oracle_by_bisection(), tally.oracle_failures().size(),
        points(tally.largest_oracle_disagreement()).c_str());
    if (tally.second_opinion_missing() > 0) {
        std::fprintf(out, " (it threw for %lld values)", tally.second_opinion_missing());
    }
    std::fprintf(out, ".\n");
    std::fprintf(
        out,
        "- A printed value (\"%%7.3lf\") differs when it is not the exact value correctly rounded to three "
        "decimals. Where the exact value lies within %.0Le points of a rounding boundary either rounding "
        "counts as right (%lld values). The error is |computed - exact| in percentage points, before "
        "printing; one unit of the last printed decimal is 0.001 points.\n\n",
        BOUNDARY_MARGIN, all.near_boundary);
}

// Differing share, units off and largest error over the ranges of n from
// `first_range` to `last_range`.
void write_range_summary(const AccuracyTally& tally, int first_range, int last_range, const char* what,
                         std::FILE* out) {
    const Cell total = tally.pooled_ranges(first_range, last_range);
    if (total.compared == 0) return;
    std::fprintf(out, "- %s: %s of the printed values differ", what,
                 share(total.differing, total.compared).c_str());
    if (total.differing > 0) std::fprintf(out, ", by at most %lld in the last decimal", total.most_units_off);
    std::fprintf(out, "; the largest error is %s points, at %s (printed %s, exact %s).\n",
                 points(total.largest_error).c_str(), plan_text(total.worst).c_str(),
                 trimmed(printed(total.worst.computed)).c_str(), printed_exact(total.worst.exact).c_str());
}

void write_summary(const AccuracyTally& tally, const ReportContext& context, std::FILE* out) {
    std::fprintf(out, "## Summary\n\n");
    const std::int32_t first = tally.smallest_size_differing();
    if (first == 0) {
        std::fprintf(out, "- Every printed value equals the correctly rounded exact value.\n");
    } else {
        std::fprintf(
            out,
            "- Every printed value of every plan with n < %d equals the correctly rounded exact value.\n",
            first);
    }
    int last_every = 0;
    while (last_every + 1 < SIZE_RANGE_COUNT &&
           SIZE_RANGES[last_every + 1].highest <= context.every_plan_up_to)
        ++last_every;
    char what[96];
    std::snprintf(what, sizeof what, "Every plan with n <= %d", context.every_plan_up_to);
    write_range_summary(tally, 0, last_every, what, out);
    std::snprintf(what, sizeof what, "The sample with %d < n <= %d", context.every_plan_up_to,
                  context.sample_up_to);
    write_range_summary(tally, last_every + 1, SIZE_RANGE_COUNT - 1, what, out);
    const auto& sites = tally.message_sites();
    if (sites.empty()) {
        std::fprintf(out, "- The iteration-limit message appeared nowhere.\n");
    } else {
        const auto first_site = std::min_element(
            sites.begin(), sites.end(),
            [](const MessageSite& x, const MessageSite& y) { return x.sample.plan.n < y.sample.plan.n; });
        std::fprintf(out,
                     "- The iteration-limit message appeared for %zu of the printed values checked; the one "
                     "of smallest n: %s.\n",
                     sites.size(), plan_text(first_site->sample).c_str());
    }
    std::fprintf(out, "\n");
}

void write_share_table(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## Printed values that differ from the correctly rounded exact value\n\n");
    std::fprintf(out, "Share of the printed values (count in brackets), all three levels together.\n\n");
    std::fprintf(out, "| n | values | 0.75 | 0.90 | 0.95 | 0.99 | all yields |\n");
    std::fprintf(out, "|---|---:|---:|---:|---:|---:|---:|\n");
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        const Cell all = tally.pooled(r, -1, -1);
        if (all.compared == 0) continue;
        std::fprintf(out, "| %s | %lld |", range_name(r).c_str(), all.compared);
        for (int y = 0; y < YIELD_COUNT; ++y) {
            const Cell c = tally.pooled(r, y, -1);
            std::fprintf(out, " %s |", share(c.differing, c.compared).c_str());
        }
        std::fprintf(out, " %s |\n", share(all.differing, all.compared).c_str());
    }
    std::fprintf(out, "\n");
}

void write_error_table(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## Largest error, in percentage points\n\n");
    std::fprintf(out, "| n | 0.75 | 0.90 | 0.95 | 0.99 | where |\n");
    std::fprintf(out, "|---|---:|---:|---:|---:|---|\n");
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        const Cell all = tally.pooled(r, -1, -1);
        if (all.compared == 0) continue;
        std::fprintf(out, "| %s |", range_name(r).c_str());
        for (int y = 0; y < YIELD_COUNT; ++y)
            std::fprintf(out, " %s |", points(tally.pooled(r, y, -1).largest_error).c_str());
        std::fprintf(out, " %s |\n", plan_text(all.worst).c_str());
    }
    std::fprintf(out, "\n");
}

// Near 0 % an error of a few hundredths of a point can be many times the
// level itself, which the table in points does not show.
void write_relative_error_table(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## Largest relative error, |computed - exact| / exact\n\n");
    std::fprintf(out,
                 "Near 0 %% the error in points understates what a wrong level means: a level printed as "
                 "0.074 %% where the exact value is 0.007 %% is ten times too large.\n\n");
    std::fprintf(out, "| n | 0.75 | 0.90 | 0.95 | 0.99 | where |\n");
    std::fprintf(out, "|---|---:|---:|---:|---:|---|\n");
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        const Cell all = tally.pooled(r, -1, -1);
        if (all.compared == 0) continue;
        std::fprintf(out, "| %s |", range_name(r).c_str());
        for (int y = 0; y < YIELD_COUNT; ++y)
            std::fprintf(out, " %.2Le |", tally.pooled(r, y, -1).largest_relative_error);
        std::fprintf(out, " %s |\n", plan_text(all.worst_relative).c_str());
    }
    std::fprintf(out, "\n");
}

void write_level_table(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## By level, all yields together\n\n");
    std::fprintf(out,
                 "| n | AQL differing | AQL largest error | IQL differing | IQL largest error | UQL "
                 "differing | UQL largest error |\n");
    std::fprintf(out, "|---|---:|---:|---:|---:|---:|---:|\n");
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        if (tally.pooled(r, -1, -1).compared == 0) continue;
        std::fprintf(out, "| %s |", range_name(r).c_str());
        for (const Level level : LEVELS) {
            const Cell c = tally.pooled(r, -1, index_of(level));
            std::fprintf(out, " %s | %s |", share(c.differing, c.compared).c_str(),
                         points(c.largest_error).c_str());
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "\n");
}

void write_sample_rows(const std::vector<Sample>& samples, std::FILE* out) {
    std::fprintf(
        out, "| n | ac | yield | level | computed | exact | error (points) | printed | rounded exact |\n");
    std::fprintf(out, "|---:|---:|---:|---|---:|---:|---:|---:|---:|\n");
    for (const Sample& s : samples) {
        std::fprintf(out, "| %d | %d | %s | %s | %.9f | %.9Lf | %s | %s | %s |\n", s.plan.n, s.plan.ac,
                     yield_text(s).c_str(), name_of(s.level), s.computed, s.exact,
                     points(std::fabs(static_cast<long double>(s.computed) - s.exact)).c_str(),
                     trimmed(printed(s.computed)).c_str(), printed_exact(s.exact).c_str());
    }
    std::fprintf(out, "\n");
}

void write_worst(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## The largest errors found\n\n");
    std::fprintf(out, "The worst level of each plan and yield fraction, largest first.\n\n");
    write_sample_rows(tally.worst_samples(WORST_LISTED), out);
}

void write_messages(const AccuracyTally& tally, std::FILE* out) {
    std::fprintf(out, "## Where the iteration-limit message appears\n\n");
    const auto& sites = tally.message_sites();
    if (sites.empty()) {
        std::fprintf(out, "No level of any plan checked drew a message of the numerics.\n\n");
        return;
    }
    std::fprintf(
        out,
        "The message \"%s\" is written on the console (never into the report file) while a level is "
        "computed, once for every evaluation of the incomplete beta function whose continued fraction "
        "reaches its iteration limit; the level is printed all the same.\n\n",
        fixed_effort::ITERATION_LIMIT_MESSAGE);
    std::fprintf(out,
                 "| n | values with the message | messages | smallest min(ac + 1, n - ac) | printed values "
                 "differing | largest error |\n");
    std::fprintf(out, "|---|---:|---:|---:|---:|---:|\n");
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        long long values = 0;
        long long messages = 0;
        long long differing = 0;
        std::int32_t smallest_shape = 0;
        long double largest = 0.0L;
        for (const MessageSite& site : sites) {
            if (size_range_of(site.sample.plan.n) != r) continue;
            ++values;
            messages += site.sample.iteration_limit_messages + site.sample.bad_x_messages;
            if (site.differs) ++differing;
            const std::int32_t shape =
                std::min(site.sample.plan.ac + 1, site.sample.plan.n - site.sample.plan.ac);
            if (smallest_shape == 0 || shape < smallest_shape) smallest_shape = shape;
            largest = std::max(largest,
                               std::fabs(static_cast<long double>(site.sample.computed) - site.sample.exact));
        }
        const long long compared = tally.pooled(r, -1, -1).compared;
        if (compared == 0) continue;
        if (values == 0) {
            std::fprintf(out, "| %s | 0 of %lld | | | | |\n", range_name(r).c_str(), compared);
            continue;
        }
        std::fprintf(out, "| %s | %lld of %lld | %lld | %d | %s | %s |\n", range_name(r).c_str(), values,
                     compared, messages, smallest_shape, share(differing, values).c_str(),
                     points(largest).c_str());
    }
    std::fprintf(out, "\nThe values with the message at the smallest sample sizes:\n\n");
    std::vector<Sample> first;
    // The IQL is listed once, not under every yield fraction.
    for (const MessageSite& site : sites) {
        if (site.sample.level != Level::IQL || site.sample.yield_index == 0) first.push_back(site.sample);
    }
    std::stable_sort(first.begin(), first.end(),
                     [](const Sample& x, const Sample& y) { return x.plan.n < y.plan.n; });
    if (first.size() > MESSAGE_SITES_LISTED) first.resize(MESSAGE_SITES_LISTED);
    write_sample_rows(first, out);
}

}  // namespace

bool write_markdown_report(const AccuracyTally& tally, const ReportContext& context, std::FILE* out) {
    write_method(tally, context, out);
    write_summary(tally, context, out);
    write_share_table(tally, out);
    write_error_table(tally, out);
    write_relative_error_table(tally, out);
    write_level_table(tally, out);
    write_worst(tally, out);
    write_messages(tally, out);
    std::fprintf(out, "## Largest error against n\n\n");
    std::fprintf(out,
                 "For each n, the largest error over its accept numbers, yield fractions and levels.\n\n");
    std::fprintf(out, "![Largest error against n](accuracy.svg)\n");
    return std::ferror(out) == 0;
}

}  // namespace varnoke::accuracy
