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

#include "numerics/quality_levels.hpp"
#include "realistic_plans.hpp"

#ifdef VARNOKE_BENCH_HAVE_RMATH
#include <Rmath.h>
#endif

namespace {

using varnoke::bench::Plan;
using varnoke::bench::realistic_plans;

const std::vector<Plan>& plans() {
    static const std::vector<Plan> set = realistic_plans();
    return set;
}

// The numerics' messages would garble the benchmark's table; the realistic
// plans draw none, and any that did would go nowhere.
std::FILE* null_messages() {
    static std::FILE* const stream = std::fopen("/dev/null", "w");
    return stream;
}

double nth_root(double alpha, std::int32_t n) {
    return std::exp(std::log(alpha) / static_cast<double>(n));
}

// The level formulas of quality_levels.hpp over any inverse inv(p, a, b).
template <class Inverse>
std::array<double, 3> levels_through(const Plan& plan, Inverse&& inv) {
    const std::int32_t n = plan.n;
    const std::int32_t ac = plan.ac;
    const double y = plan.yield_fraction;
    const double a = static_cast<double>(n - ac);
    const double b = static_cast<double>(ac + 1);
    const bool a_is_one = ac + 1 == n;
    const double aql = a_is_one ? 100.0 * nth_root(1.0 - y, n) : 100.0 * (1.0 - inv(y, a, b));
    const double iql = a_is_one ? 100.0 * nth_root(0.5, n) : 100.0 * (1.0 - inv(0.5, a, b));
    const double uql = ac == 0 ? 100.0 * (1.0 - nth_root(1.0 - y, n)) : 100.0 * inv(y, b, a);
    return {aql, iql, uql};
}

// Runs `levels` over every plan of the set per iteration and counts plans.
template <class Levels>
void run_over_plans(benchmark::State& state, Levels&& levels) {
    const std::vector<Plan>& set = plans();
    for (auto _ : state) {
        for (const Plan& plan : set) {
            auto result = levels(plan);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(set.size()));
    state.counters["plans"] = static_cast<double>(set.size());
}

void BM_PlanLevels_varnoke(benchmark::State& state) {
    std::FILE* const messages = null_messages();
    run_over_plans(state, [messages](const Plan& plan) {
        return std::array<double, 3>{varnoke::AQL(plan.n, plan.ac, plan.yield_fraction, messages),
                                     varnoke::IQL(plan.n, plan.ac, messages),
                                     varnoke::UQL(plan.n, plan.ac, plan.yield_fraction, messages)};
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
    run_over_plans(state, [](const Plan& plan) { return levels_through(plan, boost_inverse<Default>); });
}
BENCHMARK(BM_PlanLevels_boost_default);

void BM_PlanLevels_boost_double(benchmark::State& state) {
    using NoPromotion = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
    run_over_plans(state, [](const Plan& plan) { return levels_through(plan, boost_inverse<NoPromotion>); });
}
BENCHMARK(BM_PlanLevels_boost_double);

#ifdef VARNOKE_BENCH_HAVE_RMATH
void BM_PlanLevels_rmath_qbeta(benchmark::State& state) {
    run_over_plans(state, [](const Plan& plan) {
        return levels_through(plan, [](double p, double a, double b) { return qbeta(p, a, b, 1, 0); });
    });
}
BENCHMARK(BM_PlanLevels_rmath_qbeta);
#endif

}  // namespace
