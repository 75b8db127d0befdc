// Time per call of the beta inverse over the calls that realistic plans make,
// for the program's BETINV, for BETINV over the plain BETAI, for Boost.Math's
// ibeta_inv (default policy and plain double) and for R's qbeta.
#include <benchmark/benchmark.h>

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <vector>

#include "numerics/betai.hpp"
#include "numerics/betinv.hpp"

#ifdef VARNOKE_BENCH_HAVE_RMATH
#include <Rmath.h>
#endif

namespace {

struct InverseCall {
    double p;
    double a;
    double b;
};

// Sample sizes from 2 to 2000, mostly small accept numbers, yields 0.95 and
// 0.99. Each plan makes the calls of its AQL and IQL, (p, n - ac, ac + 1) with
// p the yield or 0.5, and of its UQL, (yield, ac + 1, n - ac); a shape of 1
// is left out, since closed forms replace those calls.
std::vector<InverseCall> plan_calls() {
    const int sample_sizes[] = {2, 3, 5, 8, 13, 20, 32, 50, 80, 125, 200, 315, 500, 800, 1250, 2000};
    const int accept_numbers[] = {0, 1, 2, 3, 5, 7, 10, 14, 21};
    std::vector<InverseCall> calls;
    for (const double yield : {0.95, 0.99}) {
        for (const int n : sample_sizes) {
            for (const int ac : accept_numbers) {
                if (ac >= n) continue;
                const double failures = n - ac;
                const double rj = ac + 1;
                if (failures > 1.0) {
                    calls.push_back({yield, failures, rj});
                    calls.push_back({0.5, failures, rj});
                }
                if (ac > 0) calls.push_back({yield, rj, failures});
            }
        }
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
    run(state, [](const InverseCall& c) { return varnoke::BETINV(c.p, c.a, c.b); });
}

void BM_BETINV_over_BETAI(benchmark::State& state) {
    run(state, [](const InverseCall& c) {
        return varnoke::BETINV(c.p, c.a, c.b, [&](double x) { return varnoke::BETAI(c.a, c.b, x); });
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
