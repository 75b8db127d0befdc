// The numerics of a batch run without the dialogue: reads the plans of a
// batch input file (the report name line, then n, ac, yield fraction and
// reply per plan), computes each plan's AQL, IQL and UQL with the program's
// own functions, and prints the time the levels took. The whole program on
// the same file is measured against this figure.
//
// The plans are read into memory before the clock starts, so the time is that
// of the three levels alone. The numerics' messages are not shown. With a
// thread count after the file name the plans are split into that many
// consecutive parts, each computed on a thread of its own: what the machine
// gives for the numerics on several cores, the bound of a batch run's speed-up.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "numerics/fixed_effort/plan.hpp"
#include "numerics/fixed_effort/quality_levels.hpp"

namespace {

// The generator writes every plan in range, so no range rule is applied here.
bool read_plans(std::FILE* in, std::vector<varnoke::fixed_effort::PlanAtYield>& plans) {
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
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s BATCH_INPUT_FILE [THREADS]\n", argv[0]);
        return 2;
    }
    const long threads = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (threads < 1 || threads > 1024) {
        std::fprintf(stderr, "%s: bad thread count\n", argv[2]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<varnoke::fixed_effort::PlanAtYield> plans;
    const bool complete = read_plans(in, plans);
    std::fclose(in);
    if (!complete) {
        std::fprintf(stderr, "%s: incomplete plan\n", argv[1]);
        return 2;
    }
    // The sums keep every level observable, so none can be optimised away.
    const auto parts = static_cast<std::size_t>(threads);
    std::vector<double> sums(parts, 0.0);
    auto compute = [&plans, &sums, parts](std::size_t part) {
        const std::size_t first = plans.size() * part / parts;
        const std::size_t last = plans.size() * (part + 1) / parts;
        double sum = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            const varnoke::fixed_effort::PlanAtYield& p = plans[i];
            sum += varnoke::fixed_effort::AQL(p.plan.n, p.plan.ac, p.yield_fraction).value;
            sum += varnoke::fixed_effort::IQL(p.plan.n, p.plan.ac).value;
            sum += varnoke::fixed_effort::UQL(p.plan.n, p.plan.ac, p.yield_fraction).value;
        }
        sums[part] = sum;
    };
    const auto start = std::chrono::steady_clock::now();
    if (parts == 1) {
        compute(0);
    } else {
        std::vector<std::thread> workers;
        for (std::size_t part = 0; part < parts; ++part)
            workers.emplace_back(compute, part);
        for (std::thread& worker : workers)
            worker.join();
    }
    const auto stop = std::chrono::steady_clock::now();
    double sum = 0.0;
    for (const double part_sum : sums)
        sum += part_sum;

    const double seconds = std::chrono::duration<double>(stop - start).count();
    std::printf("plans %zu seconds %.6f sum %.17g\n", plans.size(), seconds, sum);
    return 0;
}
