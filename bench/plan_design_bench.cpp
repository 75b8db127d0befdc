// How long the plan search of varnoke-plan design takes, from published
// textbook plans to the worst case: a request that no n up to the bound of
// 100000 meets, so that every n is tried. Each must stay well within a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "plan/acceptance_probability.hpp"
#include "plan/plan_design.hpp"

namespace {

using varnoke::plan::DesignRequest;

void run(benchmark::State& state, const DesignRequest& request) {
    for (auto _ : state)
        benchmark::DoNotOptimize(varnoke::plan::design_plan(request));
}

// n = 80, ac = 7.
void BM_DesignPublishedPlan(benchmark::State& state) {
    run(state, DesignRequest{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.075});
}
// n = 52175, ac = 21130: half the bound, with wide tails to sum.
void BM_DesignLargePlan(benchmark::State& state) {
    run(state, DesignRequest{.p1 = 0.40, .p2 = 0.41, .alpha = 0.01, .beta = 0.01});
}
// n = 38096, ac = 34382: acceptance numbers near n.
void BM_DesignHighFractionPlan(benchmark::State& state) {
    run(state, DesignRequest{.p1 = 0.90, .p2 = 0.905, .alpha = 0.05, .beta = 0.05});
}
// No plan up to n = 100000: the whole range is searched.
void BM_DesignBeyondTheBound(benchmark::State& state) {
    run(state, DesignRequest{.p1 = 0.49, .p2 = 0.491, .alpha = 0.01, .beta = 0.01});
}

void BM_AcceptanceProbabilityAtTheBound(benchmark::State& state) {
    const std::int32_t n = varnoke::plan::MAX_SAMPLE_SIZE;
    for (auto _ : state)
        benchmark::DoNotOptimize(varnoke::plan::acceptance_probability(n, 49500, 0.495));
}

}  // namespace

BENCHMARK(BM_DesignPublishedPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesignLargePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignHighFractionPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignBeyondTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptanceProbabilityAtTheBound)->Unit(benchmark::kMicrosecond);
