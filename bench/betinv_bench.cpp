// Time per call of the beta inverse over the calls that realistic plans make,
// for the program's BETINV, for BETINV over one-off BETAI evaluations, for Boost.Math's
// ibeta_inv (default policy and plain double) and for R's qbeta.
#include <benchmark/benchmark.h>

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <vector>

#include "numerics/fixed_effort/betai.hpp"
#include "numerics/fixed_effort/betinv.hpp"
#include "realistic_plans.hpp"

#ifdef VARNOKE_BENCH_HAVE_RMATH
#include <Rmath.h>
#endif

namespace {

struct InverseCall {
    double p;
    double a;
    double b;
};

// The calls of the realistic plans: the AQL and IQL call (p, n - ac, ac + 1)
// with p the yield or 0.5, and the UQL call (yield, ac + 1, n - ac); a shape
// of 1 is left out, since closed forms replace those calls.
std::vector<InverseCall> plan_calls() {
    std::vector<InverseCall> calls;
    for (const varnoke::fixed_effort::PlanAtYield& p : varnoke::bench::realistic_plans()) {
        const double failures = p.plan.n - p.plan.ac;
        const double rj = p.plan.rj();
        if (failures > 1.0) {
            calls.push_back({p.yield_fraction, failures, rj});
            calls.push_back({0.5, failures, rj});
        }
        if (p.plan.ac > 0) calls.push_back({p.yield_fraction, rj, failures});
    }
    return calls;
}

const std::vector<InverseCall>& calls() {
    static const std::vector<InverseCall> fixed = plan_calls();
    return fixed;
}

template <class Inverse>
void run(benchmark::State& state, Inverse inverse) {
    const auto& set = calls();
    for (auto _ : state) {
        for (const auto& c : set)
            benchmark::DoNotOptimize(inverse(c));
    }
    state.counters["calls"] = static_cast<double>(set.size());
    state.counters["time_per_call"] =
        benchmark::Counter(static_cast<double>(set.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BETINV(benchmark::State& state) {
    run(state, [](const InverseCall& c) { return varnoke::fixed_effort::BETINV(c.p, c.a, c.b).value; });
}

// The same search with every evaluation on its own (the log-gamma values
// and coefficients computed again at each point).
void BM_BETINV_over_BETAI(benchmark::State& state) {
    run(state, [](const InverseCall& c) {
        return varnoke::fixed_effort::BETINV(
            c.p, c.a, c.b, [&](double x) { return varnoke::fixed_effort::BETAI(c.a, c.b, x).value; });
    });
}

void BM_boost_ibeta_inv(benchmark::State& state) {
    run(state, [](const InverseCall& c) { return boost::math::ibeta_inv(c.a, c.b, c.p); });
}

void BM_boost_ibeta_inv_double(benchmark::State& state) {
    using boost::math::policies::policy;
    using boost::math::policies::promote_double;
    run(state, [](const InverseCall& c) {
        return boost::math::ibeta_inv(c.a, c.b, c.p, policy<promote_double<false>>());
    });
}

BENCHMARK(BM_BETINV);
BENCHMARK(BM_BETINV_over_BETAI);
BENCHMARK(BM_boost_ibeta_inv);
BENCHMARK(BM_boost_ibeta_inv_double);

#ifdef VARNOKE_BENCH_HAVE_RMATH
void BM_R_qbeta(benchmark::State& state) {
    run(state, [](const InverseCall& c) { return qbeta(c.p, c.a, c.b, 1, 0); });
}
BENCHMARK(BM_R_qbeta);
#endif

}  // namespace
