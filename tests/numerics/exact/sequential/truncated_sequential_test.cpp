// The exact OC and ASN of truncated sequential plans, and P(N > m): against
// an enumeration of every sequence of n0 items in long double (small n0,
// to 1e-12), against a simulation of lots item by item (n0 in the
// hundreds, within four standard errors), and at the ends p = 0 and 1.
#include "numerics/exact/sequential/truncated_sequential.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "numerics/exact/sequential/sequential_plan.hpp"
#include "numerics/exact/sequential/wald_approximation.hpp"

namespace varnoke::exact {
namespace {

// The plan's rule applied to one full sequence of items, written out here
// from its definition: after each item compare the count with s n - h1
// and s n + h2; at n0 accept below the midpoint of the lines.
struct Stop {
    bool accepted;
    int items;
};
Stop apply_rule(const SequentialPlan& plan, std::uint32_t bits, int n0) {
    int count = 0;
    for (int n = 1; n <= n0; ++n) {
        count += static_cast<int>((bits >> (n - 1)) & 1u);
        const double x = count;
        if (n == n0) return Stop{x < plan.s * n0 + (plan.h2 - plan.h1) / 2, n};
        if (x <= std::floor(plan.s * n - plan.h1)) return Stop{true, n};
        if (x >= std::ceil(plan.s * n + plan.h2)) return Stop{false, n};
    }
    return Stop{false, n0};
}

struct Enumerated {
    long double pa = 0, pr = 0, asn = 0;
    std::vector<long double> more_than;  // P(N > m), m = 0 ... n0
};

// Every sequence of n0 items, each weighted by its probability: those that
// stop early stand for all their continuations together.
Enumerated enumerate(const SequentialPlan& plan, int n0, long double p) {
    Enumerated e;
    e.more_than.assign(static_cast<std::size_t>(n0) + 1, 0.0L);
    std::vector<long double> weight_of(static_cast<std::size_t>(n0) + 1);
    for (int ones = 0; ones <= n0; ++ones)
        weight_of[static_cast<std::size_t>(ones)] = std::pow(p, ones) * std::pow(1 - p, n0 - ones);
    for (std::uint32_t bits = 0; bits < (1u << n0); ++bits) {
        const long double weight = weight_of[static_cast<std::size_t>(__builtin_popcount(bits))];
        const Stop stop = apply_rule(plan, bits, n0);
        (stop.accepted ? e.pa : e.pr) += weight;
        e.asn += weight * stop.items;
        for (int m = 0; m < stop.items; ++m)
            e.more_than[static_cast<std::size_t>(m)] += weight;
    }
    return e;
}

TEST(TruncatedSequential, EqualsTheEnumerationOfEveryItemSequence) {
    const struct {
        double p1, alpha, p2, beta;
        int n0;
    } plans[] = {
        {0.05, 0.05, 0.30, 0.10, 18},  // wide lines: both decisions early
        {0.10, 0.05, 0.30, 0.10, 20},  // the truncation decides much
        {0.01, 0.05, 0.06, 0.10, 16},  // Montgomery's lines, cut short: n0 below the first acceptance
        {0.20, 0.10, 0.40, 0.10, 19}, {0.05, 0.05, 0.30, 0.10, 1},  // the midpoint decides at the first item
    };
    for (const auto& c : plans) {
        SequentialPlan plan = sequential_plan(c.p1, c.alpha, c.p2, c.beta);
        plan.truncation = c.n0;
        for (const double p : {0.0, 0.001, 0.03, 0.1, 0.2, 0.35, 0.6, 1.0}) {
            SCOPED_TRACE(testing::Message() << c.p1 << "/" << c.p2 << " n0 " << c.n0 << " at " << p);
            const Enumerated e = enumerate(plan, c.n0, p);
            for (int m = 0; m <= c.n0; ++m) {
                const SequentialPoint point = truncated_sequential_point(plan, p, m);
                EXPECT_NEAR(point.more_than, static_cast<double>(e.more_than[static_cast<std::size_t>(m)]),
                            1e-12)
                    << "m " << m;
                if (m > 0) continue;
                EXPECT_NEAR(point.pa, static_cast<double>(e.pa), 1e-12);
                EXPECT_NEAR(point.pr, static_cast<double>(e.pr), 1e-12);
                EXPECT_NEAR(point.asn, static_cast<double>(e.asn), 1e-12 * c.n0);
            }
        }
    }
}

// A simulation of lots item by item, the rule applied as the inspector
// would: Pa and ASN within four standard errors.
TEST(TruncatedSequential, AgreesWithASimulationOfLots) {
    const struct {
        double p1, alpha, p2, beta;
        std::int64_t n0;  // 0: the default, three times Wald's largest ASN
        double p;
    } cases[] = {{0.01, 0.05, 0.06, 0.10, 0, 0.03},
                 {0.01, 0.05, 0.06, 0.10, 0, 0.01},
                 {0.01, 0.05, 0.06, 0.10, 60, 0.025},
                 {0.02, 0.05, 0.04, 0.05, 0, 0.03}};
    std::mt19937_64 random(20240611);
    for (const auto& c : cases) {
        SequentialPlan plan = sequential_plan(c.p1, c.alpha, c.p2, c.beta);
        plan.truncation = c.n0 > 0 ? c.n0 : default_truncation(plan);
        SCOPED_TRACE(testing::Message() << c.p1 << "/" << c.p2 << " n0 " << plan.truncation << " at " << c.p);
        const int lots = 400000;
        double accepted = 0, items = 0, items_squared = 0;
        for (int lot = 0; lot < lots; ++lot) {
            std::int64_t count = 0, n = 0;
            bool accept = false;
            for (n = 1; n <= plan.truncation; ++n) {
                const double u = static_cast<double>(random() >> 11) * 0x1.0p-53;
                if (u < c.p) ++count;
                const double x = static_cast<double>(count);
                if (n == plan.truncation) {
                    accept = x < plan.s * static_cast<double>(n) + (plan.h2 - plan.h1) / 2;
                    break;
                }
                if (x <= std::floor(plan.s * static_cast<double>(n) - plan.h1)) {
                    accept = true;
                    break;
                }
                if (x >= std::ceil(plan.s * static_cast<double>(n) + plan.h2)) break;
            }
            accepted += accept ? 1 : 0;
            items += static_cast<double>(n);
            items_squared += static_cast<double>(n) * static_cast<double>(n);
        }
        const SequentialPoint point = truncated_sequential_point(plan, c.p);
        const double pa = accepted / lots;
        const double mean = items / lots;
        const double sd = std::sqrt(items_squared / lots - mean * mean);
        EXPECT_NEAR(point.pa, pa, 4 * std::sqrt(point.pa * (1 - point.pa) / lots));
        EXPECT_NEAR(point.asn, mean, 4 * sd / std::sqrt(lots));
        EXPECT_NEAR(point.pa + point.pr, 1.0, 1e-13);
    }
}

TEST(TruncatedSequential, AtTheEndsDecidesAtTheFirstPossibleItem) {
    SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    plan.truncation = default_truncation(plan);
    const SequentialPoint good = truncated_sequential_point(plan, 0.0, 43);
    EXPECT_EQ(good.pa, 1.0);
    EXPECT_EQ(good.asn, 44.0);  // accepted at the first acceptance, n = 44
    EXPECT_EQ(good.more_than, 1.0);
    EXPECT_EQ(truncated_sequential_point(plan, 0.0, 44).more_than, 0.0);
    const SequentialPoint bad = truncated_sequential_point(plan, 1.0);
    EXPECT_EQ(bad.pr, 1.0);
    EXPECT_EQ(bad.asn, 2.0);  // rejected at the first rejection, n = 2
    EXPECT_TRUE(std::isnan(bad.more_than));
    // Beyond the truncation no lot is left undecided.
    EXPECT_EQ(truncated_sequential_point(plan, 0.03, plan.truncation).more_than, 0.0);
}

// With a truncation far beyond Wald's ASN the exact plan comes close to
// Wald's OC at p1 and p2 (his approximation neglects the excess over the
// lines, so it is close but not equal); a short truncation moves it away.
TEST(TruncatedSequential, ComesNearWaldsOcWhenTruncatedLate) {
    SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    plan.truncation = 3000;
    const SequentialPoint at_p1 = truncated_sequential_point(plan, 0.01);
    const SequentialPoint at_p2 = truncated_sequential_point(plan, 0.06);
    EXPECT_NEAR(at_p1.pa, 0.95, 0.03);
    EXPECT_NEAR(at_p2.pa, 0.10, 0.03);
    EXPECT_GT(at_p1.pa, 0.95);  // the lines are crossed with an excess: both risks come out smaller
    EXPECT_LT(at_p2.pa, 0.10);
    EXPECT_LT(at_p1.asn, wald_point(plan, 0.01).asn + 5);
}

TEST(TruncatedSequential, NaNOutsideTheDomain) {
    SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    EXPECT_TRUE(std::isnan(truncated_sequential_point(plan, 0.02).pa));  // not truncated
    plan.truncation = 100;
    EXPECT_TRUE(std::isnan(truncated_sequential_point(plan, -0.1).pa));
    EXPECT_TRUE(std::isnan(truncated_sequential_point(plan, 1.1).asn));
    EXPECT_GT(truncated_walk_work(plan), 100.0);
    EXPECT_LE(truncated_walk_work(plan), 100.0 * (plan.h1 + plan.h2 + 2));
}

}  // namespace
}  // namespace varnoke::exact
