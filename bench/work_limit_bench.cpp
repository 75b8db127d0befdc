// What the work limits stand for in time. The OC of plans of every model and
// band, each with its counted work (oc_work's units): the time per unit is
// what COMMAND_WORK_LIMIT is set from (0.2 to 0.6 us a unit measured, so the
// limit of 8e6 units is a few seconds at most). The searches that cannot end
// within their limits, each refused there: the time of a refusal.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/search/least_ati_design.hpp"
#include "numerics/exact/attributes/search/plan_search.hpp"

namespace {

using varnoke::exact::Model;
using varnoke::exact::ModelKind;
using varnoke::exact::SamplingPlan;

void oc(benchmark::State& state, const SamplingPlan& plan, const Model& model, double q) {
    double units = 0.0;
    for (auto _ : state) {
        const varnoke::exact::OperatingPoint point = varnoke::exact::operating_point(plan, model, q);
        units = point.work.units;
        benchmark::DoNotOptimize(point.pa);
    }
    state.counters["units"] = units;
    state.counters["bound"] = varnoke::exact::oc_work(plan, model).units;
    state.counters["s_per_unit"] =
        benchmark::Counter(units * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const SamplingPlan single{{{1000, 20, 21}}};
const SamplingPlan large_single{{{100000000, 50000000, 50000001}}};
const SamplingPlan standard_double{{{1250, 11, 16}, {1250, 26, 27}}};
const SamplingPlan wide_triple{{{1000, 0, 3000}, {1000, 1000, 3000}, {1000, 2999, 3000}}};
const SamplingPlan wide_double{{{3000, 0, 3000}, {3000, 2999, 3000}}};

void BM_OcSingle(benchmark::State& s) {
    oc(s, single, Model{}, 0.02);
}
void BM_OcSingleLargeAtOneHalf(benchmark::State& s) {
    oc(s, large_single, Model{}, 0.5);
}
void BM_OcSingleLargeInLot(benchmark::State& s) {
    oc(s, large_single, Model{ModelKind::hypergeometric, 1000000000}, 0.5);
}
void BM_OcStandardDoubleInLot(benchmark::State& s) {
    oc(s, standard_double, Model{ModelKind::hypergeometric, 100000}, 0.015);
}
void BM_OcWideTriple(benchmark::State& s) {
    oc(s, wide_triple, Model{}, 0.5);
}
void BM_OcWideTriplePoisson(benchmark::State& s) {
    oc(s, wide_triple, Model{ModelKind::poisson, 0}, 0.5);
}
void BM_OcWideTripleInLot(benchmark::State& s) {
    oc(s, wide_triple, Model{ModelKind::hypergeometric, 100000}, 0.5);
}
void BM_OcWideDouble(benchmark::State& s) {
    oc(s, wide_double, Model{}, 0.5);
}

void refused(benchmark::State& state, const varnoke::exact::DesignProblem& request) {
    for (auto _ : state) {
        const varnoke::exact::Design d = varnoke::exact::design_plan(request);
        state.counters["work"] = static_cast<double>(d.work);
        state.counters["refused"] = d.status == varnoke::exact::SearchStatus::work_limit_reached;
    }
}
void BM_RefusedDoubleOnePercentAgainst1_05(benchmark::State& s) {
    refused(s, {.p1 = 0.01, .p2 = 0.0105, .alpha = 0.05, .beta = 0.05, .stages = 2});
}
void BM_RefusedDoubleNearOneHalfInLot(benchmark::State& s) {
    refused(s, {.p1 = 0.40,
                .p2 = 0.405,
                .alpha = 0.05,
                .beta = 0.05,
                .model = {ModelKind::hypergeometric, 1000000},
                .stages = 2});
}
void BM_RefusedDoubleTinyPoisson(benchmark::State& s) {
    refused(
        s,
        {.p1 = 1e-7, .p2 = 2e-7, .alpha = 0.05, .beta = 0.05, .model = {ModelKind::poisson, 0}, .stages = 2});
}
void BM_RefusedLeastInspectionInLot(benchmark::State& s) {
    const varnoke::exact::LeastInspectionProblem r{ModelKind::hypergeometric, 1000000000, 0.005, 2};
    for (auto _ : s) {
        const varnoke::exact::LeastInspectionDesign d =
            varnoke::exact::least_inspection_for_ltpd(r, 0.01, 0.10);
        s.counters["work"] = d.work;
        s.counters["refused"] = d.status == varnoke::exact::SearchStatus::work_limit_reached;
    }
}

}  // namespace

BENCHMARK(BM_OcSingle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcSingleLargeAtOneHalf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcSingleLargeInLot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcStandardDoubleInLot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcWideTriple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcWideTriplePoisson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcWideTripleInLot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcWideDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedDoubleOnePercentAgainst1_05)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefusedDoubleNearOneHalfInLot)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefusedDoubleTinyPoisson)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefusedLeastInspectionInLot)->Unit(benchmark::kSecond)->Iterations(1);
