// The three quality levels of whole plans, per plan, over a fixed set of
// realistic plans: the program's AQL, IQL and UQL side by side with the same
// levels computed through other beta inverses (Boost.Math's ibeta_inv with its
// default policy and in double precision without promotion, and R's qbeta
// when its standalone library is installed). The closed forms for a first
// shape argument of 1 are the same for every contender, so the figures differ
// only by the inverse behind them.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <boost/math/special_functions/beta.hpp>

#include "numerics/fixed_effort/quality_levels.hpp"
#include "realistic_plans.hpp"

#ifdef VARNOKE_BENCH_HAVE_RMATH
#include <Rmath.h>
#endif

namespace {

using varnoke::bench::realistic_plans;
using varnoke::fixed_effort::PlanAtYield;

const std::vector<PlanAtYield>& plans() {
    static const std::vector<PlanAtYield> set = realistic_plans();
    return set;
}

// The three levels of a plan over an inverse(p, a, b) returning a double:
// the program's own formulas with another inverse in BETINV's place.
template <class Inverse>
std::array<double, 3> levels_through(const PlanAtYield& p, Inverse&& inverse) {
    const auto with_status = [&](double probability, double a, double b) {
        return varnoke::fixed_effort::NumericsResult{inverse(probability, a, b), {}};
    };
    return {varnoke::fixed_effort::AQL(with_status, p.plan.n, p.plan.ac, p.yield_fraction).value,
            varnoke::fixed_effort::IQL(with_status, p.plan.n, p.plan.ac).value,
            varnoke::fixed_effort::UQL(with_status, p.plan.n, p.plan.ac, p.yield_fraction).value};
}

// Runs `levels` over every plan of the set per iteration and counts plans.
template <class Levels>
void run_over_plans(benchmark::State& state, Levels&& levels) {
    const std::vector<PlanAtYield>& set = plans();
    for (auto _ : state) {
        for (const PlanAtYield& plan : set) {
            auto result = levels(plan);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(set.size()));
    state.counters["plans"] = static_cast<double>(set.size());
}

void BM_PlanLevels_varnoke(benchmark::State& state) {
    run_over_plans(state, [](const PlanAtYield& p) {
        return std::array<double, 3>{varnoke::fixed_effort::AQL(p.plan.n, p.plan.ac, p.yield_fraction).value,
                                     varnoke::fixed_effort::IQL(p.plan.n, p.plan.ac).value,
                                     varnoke::fixed_effort::UQL(p.plan.n, p.plan.ac, p.yield_fraction).value};
    });
}
BENCHMARK(BM_PlanLevels_varnoke);

// Boost.Math reports a failed root search by an exception; no plan of the set
// draws one, and a level that did would count as not a number.
template <class Policy>
double boost_inverse(double p, double a, double b) {
    try {
        return boost::math::ibeta_inv(a, b, p, Policy());
    } catch (const std::exception&) {
        return std::nan("");
    }
}

void BM_PlanLevels_boost_default(benchmark::State& state) {
    using Default = boost::math::policies::policy<>;
    run_over_plans(state,
                   [](const PlanAtYield& plan) { return levels_through(plan, boost_inverse<Default>); });
}
BENCHMARK(BM_PlanLevels_boost_default);

void BM_PlanLevels_boost_double(benchmark::State& state) {
    using NoPromotion = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
    run_over_plans(state,
                   [](const PlanAtYield& plan) { return levels_through(plan, boost_inverse<NoPromotion>); });
}
BENCHMARK(BM_PlanLevels_boost_double);

#ifdef VARNOKE_BENCH_HAVE_RMATH
void BM_PlanLevels_rmath_qbeta(benchmark::State& state) {
    run_over_plans(state, [](const PlanAtYield& plan) {
        return levels_through(plan, [](double p, double a, double b) { return qbeta(p, a, b, 1, 0); });
    });
}
BENCHMARK(BM_PlanLevels_rmath_qbeta);
#endif

}  // namespace
