// varnoke_accuracy OUTPUT_DIR: computes the program's AQL, IQL and UQL for
// every plan with n up to 300 and a sample of plans up to n = 100,000, at the
// yield fractions 0.75, 0.90, 0.95 and 0.99, compares each with its exact
// value, and writes OUTPUT_DIR/accuracy.md and OUTPUT_DIR/accuracy.svg.
//
// varnoke_accuracy --reference-levels FILE: writes the data file of reference
// plan levels that the tests read (tests/data/reference_levels.tsv).
//
// varnoke_accuracy --iteration-limit-scan FROM TO [THREADS]: the smallest
// plan with n in [FROM, TO] whose levels, at any of the four yields, meet the
// continued fraction's iteration limit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "accuracy_tally.hpp"
#include "iteration_limit_scan.hpp"
#include "oracle_levels.hpp"
#include "markdown_report.hpp"
#include "plan_sweep.hpp"
#include "program_levels.hpp"
#include "reference_levels.hpp"
#include "report_context.hpp"
#include "svg_plot.hpp"

namespace {

using namespace varnoke::accuracy;

constexpr std::int32_t EVERY_PLAN_UP_TO = 300;
constexpr std::int32_t SAMPLE_UP_TO = 100000;

struct Computed {
    ProgramLevel program;
    std::optional<OracleLevel> exact;
    double second_opinion;
};

Computed compute(Level level, const Plan& plan, double yield_fraction) {
    return {program_level(level, plan.n, plan.ac, yield_fraction),
            oracle_level(level, plan.n, plan.ac, yield_fraction),
            double_precision_level(level, plan.n, plan.ac, yield_fraction)};
}

void add(AccuracyTally& tally, const Plan& plan, int yield_index, Level level, const Computed& c) {
    if (!c.exact) {
        tally.add_oracle_failure(plan, level);
        return;
    }
    tally.add({plan, yield_index, level, c.program.percent, c.exact->percent, c.exact->by_bisection,
               c.second_opinion, c.program.iteration_limit_messages, c.program.bad_x_messages});
}

// The IQL does not depend on the yield fraction: it is computed once per plan
// and counted with every yield fraction, as each plan block prints it.
void check_plans(const std::vector<Plan>& plans, AccuracyTally& tally) {
    std::size_t done = 0;
    for (const Plan& plan : plans) {
        const Computed iql = compute(Level::IQL, plan, 0.5);
        for (int y = 0; y < YIELD_COUNT; ++y) {
            const double yield_fraction = YIELD_FRACTIONS[y];
            add(tally, plan, y, Level::AQL, compute(Level::AQL, plan, yield_fraction));
            add(tally, plan, y, Level::IQL, iql);
            add(tally, plan, y, Level::UQL, compute(Level::UQL, plan, yield_fraction));
        }
        if (++done % 5000 == 0) std::fprintf(stderr, "\r%zu of %zu plans", done, plans.size());
    }
    std::fprintf(stderr, "\r%zu of %zu plans\n", done, plans.size());
}

bool write_file(const std::string& path,
                bool (*writer)(const AccuracyTally&, const ReportContext&, std::FILE*),
                const AccuracyTally& tally, const ReportContext& context) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = writer(tally, context, out);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "wrote %s\n", path.c_str());
    return true;
}

bool write_reference_file(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = write_reference_levels(out);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--reference-levels")
        return write_reference_file(argv[2]) ? 0 : 1;
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--iteration-limit-scan") {
        const auto from = static_cast<std::int32_t>(std::atoi(argv[2]));
        const auto to = static_cast<std::int32_t>(std::atoi(argv[3]));
        const unsigned threads = argc == 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u;
        const std::optional<IterationLimitHit> hit =
            first_iteration_limit_hit(std::max(1, from), to, threads);
        if (!hit) {
            std::printf("no iteration-limit message for n = %d ... %d\n", from, to);
        } else {
            std::printf(
                "first iteration-limit message for n = %d ... %d: n = %d, ac = %d, %s at yield %.2f\n", from,
                to, hit->n, hit->ac, name_of(hit->level), hit->yield_fraction);
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_DIR\n       %s --reference-levels FILE\n       %s "
                     "--iteration-limit-scan FROM TO [THREADS]\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    const std::string directory = argv[1];

    const std::vector<Plan> every_plan = every_plan_up_to(EVERY_PLAN_UP_TO);
    const std::vector<Plan> sample = sample_of_large_plans(EVERY_PLAN_UP_TO + 1, SAMPLE_UP_TO);
    std::size_t sample_sizes = 0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (i == 0 || sample[i].n != sample[i - 1].n) ++sample_sizes;
    }

    AccuracyTally tally;
    check_plans(every_plan, tally);
    check_plans(sample, tally);

    const ReportContext context{EVERY_PLAN_UP_TO, every_plan.size(), SAMPLE_UP_TO, sample.size(),
                                sample_sizes};
    const bool markdown = write_file(directory + "/accuracy.md", write_markdown_report, tally, context);
    const bool plot = write_file(directory + "/accuracy.svg", write_error_plot, tally, context);
    return markdown && plot ? 0 : 1;
}
