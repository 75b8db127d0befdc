// How long the exact plan search takes under each model, from the textbook
// designs to the slowest requests found: very close points (samples of
// millions), tiny risks, large lots, and double plans, whose search grows
// with the square of the acceptance numbers and, in a lot, pays for every
// second-stage distribution. The double plan for 1 % against 1.05 % (first
// samples of some 230,000 units, acceptance numbers in the thousands) is out
// of reach: it had not finished after 280 s, so it is not run here (the
// search now refuses it at its work limit: work_limit_bench.cpp).
#include <benchmark/benchmark.h>

#include <boost/math/distributions/hypergeometric.hpp>
#include <cstdint>

#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/attributes/search/plan_search.hpp"
#include "numerics/exact/attributes/stage_count.hpp"

namespace {

using varnoke::exact::DesignProblem;
using varnoke::exact::Model;
using varnoke::exact::ModelKind;

void run(benchmark::State& state, const DesignProblem& request) {
    for (auto _ : state)
        benchmark::DoNotOptimize(varnoke::exact::design_plan(request));
}

constexpr Model binomial{ModelKind::binomial, 0};
constexpr Model poisson{ModelKind::poisson, 0};
constexpr Model lot(std::int64_t n) {
    return Model{ModelKind::hypergeometric, n};
}

// Single plans. 77/7, 67/6 (lot of 1000), 79/7 (Poisson).
void BM_SingleTextbook(benchmark::State& s) {
    run(s, {.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10});
}
void BM_SingleTextbookLot(benchmark::State& s) {
    run(s, {.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .model = lot(1000)});
}
// 347178/3568.
void BM_SingleOnePercentAgainst1_05(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.0105, .alpha = 0.05, .beta = 0.10});
}
// 8518555/85663.
void BM_SingleOnePercentAgainst1_01(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.0101, .alpha = 0.05, .beta = 0.10});
}
// 5409995/2653602: near one half, where the tails are widest.
void BM_SingleNearOneHalf(benchmark::State& s) {
    run(s, {.p1 = 0.49, .p2 = 0.491, .alpha = 0.01, .beta = 0.01});
}
// 467692/4792 in a lot of a million.
void BM_SingleLotOfAMillion(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.0105, .alpha = 0.01, .beta = 0.01, .model = lot(1000000)});
}
// 33881213/3482 in a lot of a thousand million.
void BM_SingleLotOfAThousandMillion(benchmark::State& s) {
    run(s, {.p1 = 0.0001, .p2 = 0.000105, .alpha = 0.05, .beta = 0.10, .model = lot(1000000000)});
}
// 887460/9094.
void BM_SinglePoissonTinyRisks(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.0105, .alpha = 0.01, .beta = 0.01, .model = poisson});
}

// Double plans (n, n).
void BM_DoubleTextbook(benchmark::State& s) {
    run(s, {.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .stages = 2});
}
// 2081/0/35 + 2081/52/53.
void BM_DoubleOnePercentAgainst1_5(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.015, .alpha = 0.05, .beta = 0.10, .stages = 2});
}
// 7684/68/101 + 7684/174/175.
void BM_DoublePoissonOnePercentAgainst1_25(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.0125, .alpha = 0.05, .beta = 0.10, .model = poisson, .stages = 2});
}
// 40/1/8 + 40/7/8 in a lot of 1000.
void BM_DoubleTextbookLot(benchmark::State& s) {
    run(s, {.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .model = lot(1000), .stages = 2});
}
// 1483/0/24 + 1483/37/38 in a lot of 10000.
void BM_DoubleLotOfTenThousand(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.015, .alpha = 0.05, .beta = 0.10, .model = lot(10000), .stages = 2});
}
// 2001/0/33 + 2001/50/51 in a lot of 100000.
void BM_DoubleLotOfAHundredThousand(benchmark::State& s) {
    run(s, {.p1 = 0.01, .p2 = 0.015, .alpha = 0.05, .beta = 0.10, .model = lot(100000), .stages = 2});
}

// The levels of a large plan and of a double plan in a lot.
void BM_LevelsLargeSingle(benchmark::State& s) {
    const varnoke::exact::SamplingPlan plan{{{347178, 3568, 3569}}};
    for (auto _ : s)
        benchmark::DoNotOptimize(varnoke::exact::level_roots(plan, binomial, 0.95));
}
void BM_LevelsDoubleInLot(benchmark::State& s) {
    const varnoke::exact::SamplingPlan plan{{{50, 1, 4}, {50, 4, 5}}};
    for (auto _ : s)
        benchmark::DoNotOptimize(varnoke::exact::level_roots(plan, lot(100000), 0.95));
}

// Why the lot's probabilities are not Boost's hypergeometric pdf: for lots of
// 171 to 104729 units it factorises into primes.
void BM_LotPdfBoost(benchmark::State& s) {
    const auto lot = static_cast<unsigned>(s.range(0));
    const boost::math::hypergeometric_distribution<double> h(lot / 20, 50, lot);
    for (auto _ : s)
        benchmark::DoNotOptimize(boost::math::pdf(h, 2u));
}
void BM_LotPdfStageCount(benchmark::State& s) {
    const std::int64_t lot = s.range(0);
    const varnoke::exact::StageCount x = varnoke::exact::StageCount::hypergeometric(lot, lot / 20, 50);
    for (auto _ : s)
        benchmark::DoNotOptimize(x.pdf(2));
}

}  // namespace

BENCHMARK(BM_LotPdfBoost)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LotPdfStageCount)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleTextbook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleTextbookLot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleOnePercentAgainst1_05)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleOnePercentAgainst1_01)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleNearOneHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleLotOfAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleLotOfAThousandMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinglePoissonTinyRisks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleTextbook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleOnePercentAgainst1_5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoublePoissonOnePercentAgainst1_25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleTextbookLot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleLotOfTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleLotOfAHundredThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsLargeSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsDoubleInLot)->Unit(benchmark::kMillisecond);
