// The numerics of a batch run without the dialogue: reads the plans of a
// batch input file (the report name line, then n, ac, yield fraction and
// reply per plan), computes each plan's AQL, IQL and UQL with the program's
// own functions, and prints the time the levels took. The whole program on
// the same file is measured against this figure.
//
// The plans are read into memory before the clock starts, so the time is that
// of the three levels alone. The numerics' messages are not shown.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numerics/plan.hpp"
#include "numerics/quality_levels.hpp"

namespace {

// The generator writes every plan in range, so no range rule is applied here.
bool read_plans(std::FILE* in, std::vector<varnoke::PlanAtYield>& plans) {
    char line[128];
    if (std::fgets(line, sizeof line, in) == nullptr) return false;  // report name
    for (;;) {
        char n_line[128];
        char ac_line[128];
        char yield_line[128];
        char reply_line[128];
        if (std::fgets(n_line, sizeof n_line, in) == nullptr) return true;
        if (std::fgets(ac_line, sizeof ac_line, in) == nullptr ||
            std::fgets(yield_line, sizeof yield_line, in) == nullptr ||
            std::fgets(reply_line, sizeof reply_line, in) == nullptr) {
            return false;
        }
        plans.push_back({{static_cast<std::int32_t>(std::strtol(n_line, nullptr, 10)),
                          static_cast<std::int32_t>(std::strtol(ac_line, nullptr, 10))},
                         std::strtod(yield_line, nullptr)});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BATCH_INPUT_FILE\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<varnoke::PlanAtYield> plans;
    const bool complete = read_plans(in, plans);
    std::fclose(in);
    if (!complete) {
        std::fprintf(stderr, "%s: incomplete plan\n", argv[1]);
        return 2;
    }
    // The sum keeps every level observable, so none can be optimised away.
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (const varnoke::PlanAtYield& p : plans) {
        sum += varnoke::AQL(p.plan.n, p.plan.ac, p.yield_fraction).value;
        sum += varnoke::IQL(p.plan.n, p.plan.ac).value;
        sum += varnoke::UQL(p.plan.n, p.plan.ac, p.yield_fraction).value;
    }
    const auto stop = std::chrono::steady_clock::now();

    const double seconds = std::chrono::duration<double>(stop - start).count();
    std::printf("plans %zu seconds %.6f sum %.17g\n", plans.size(), seconds, sum);
    return 0;
}
