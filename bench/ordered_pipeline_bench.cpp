// What the ordered pipeline costs and gains: plans per second through the
// pipeline at 1 (sequential, no threads), 2, 4, 8 and 14 worker threads,
// with one plan a job and with 16 plans a job, against the same plans
// computed in a plain loop (the set: 240 plans); and the pipeline's own cost
// per job with jobs that do nothing. Wall-clock time: the work happens on
// other threads.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "dialogue/ordered_pipeline.hpp"
#include "numerics/quality_levels.hpp"
#include "realistic_plans.hpp"

namespace {

using varnoke::PlanAtYield;
using Levels = std::array<double, 3>;

const std::vector<PlanAtYield>& plans() {
    static const std::vector<PlanAtYield> set = varnoke::bench::realistic_plans();
    return set;
}

Levels levels_of(const PlanAtYield& p) {
    return {varnoke::AQL(p.plan.n, p.plan.ac, p.yield_fraction).value, varnoke::IQL(p.plan.n, p.plan.ac).value,
            varnoke::UQL(p.plan.n, p.plan.ac, p.yield_fraction).value};
}

void BM_PlainLoop(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state)
        for (const PlanAtYield& plan : plans()) sum += levels_of(plan)[2];
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plans().size()));
}

// Jobs of `per_job` consecutive plans of the set; the consumer adds up the
// levels so that nothing is optimised away. One pipeline for the whole run,
// as a batch run has: an iteration submits the set once, and only the end
// waits for the jobs still in flight.
void BM_Pipeline(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    const auto per_job = static_cast<std::size_t>(state.range(1));
    const std::size_t window = 8 * static_cast<std::size_t>(threads) + 8;
    struct Job {
        std::size_t first;
        std::size_t count;
    };
    double sum = 0;
    varnoke::OrderedPipeline<Job, std::vector<Levels>> pipeline(
        threads, window,
        [](Job& job) {
            std::vector<Levels> levels;
            levels.reserve(job.count);
            for (std::size_t i = job.first; i < job.first + job.count; ++i) levels.push_back(levels_of(plans()[i]));
            return levels;
        },
        [&](std::vector<Levels>& levels) {
            for (const Levels& l : levels) sum += l[2];
            return true;
        });
    for (auto _ : state)
        for (std::size_t first = 0; first < plans().size(); first += per_job)
            pipeline.submit({first, std::min(per_job, plans().size() - first)});
    pipeline.finish();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plans().size()));
}

// The cost of the pipeline alone: jobs that return their number.
void BM_PipelineEmptyJobs(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    long sum = 0;
    varnoke::OrderedPipeline<long, long> pipeline(
        threads, 64, [](long& job) { return job; },
        [&](long& result) {
            sum += result;
            return true;
        });
    long job = 0;
    for (auto _ : state) pipeline.submit(job++);
    pipeline.finish();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PlainLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pipeline)
    ->ArgsProduct({{1, 2, 4, 8, 14}, {1, 16, 60}})
    ->ArgNames({"threads", "plans_per_job"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipelineEmptyJobs)->Arg(1)->Arg(2)->Arg(4)->Arg(14)->ArgName("threads")->UseRealTime();

}  // namespace
