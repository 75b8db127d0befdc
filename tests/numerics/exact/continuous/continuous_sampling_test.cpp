// CSP-1 and CSP-2: AFI, AOQ and the fraction passed under sampling against
// Dodge's definitions in long double and against a simulation of the flow
// of units with the rules applied; the AOQL against a dense grid; the
// designs against a search written here, an independent computation of
// the MIL-STD-1235 grid and the published CSP-1 table.
#include "numerics/exact/continuous/continuous_sampling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace varnoke::exact {
namespace {

// u and v as Dodge, and Dodge and Torrey, define them, in long double.
struct Definition {
    long double u, v, afi, aoq, passed;
};
Definition definition(const ContinuousPlan& plan, long double p) {
    const long double q = 1 - p;
    const long double qi = std::pow(q, static_cast<long double>(plan.i));
    const long double u = (1 - qi) / (p * qi);
    long double v = 1 / (plan.f * p);
    if (plan.type == ContinuousType::csp2) {
        const long double qk = std::pow(q, static_cast<long double>(plan.k > 0 ? plan.k : plan.i));
        v = (2 - qk) / (plan.f * p * (1 - qk));
    }
    const long double afi = (u + plan.f * v) / (u + v);
    // AOQ = p (1 - AFI): the units not inspected, (1 - f) v / (u + v) of
    // them, written so, since 1 - AFI cancels where AFI is near 1.
    return Definition{u, v, afi, p * (1 - plan.f) * v / (u + v), v / (u + v)};
}

const ContinuousPlan PLANS[] = {{ContinuousType::csp1, 38, 0.1, 0}, {ContinuousType::csp1, 10, 0.5, 0},
                                {ContinuousType::csp1, 1, 0.02, 0}, {ContinuousType::csp1, 2000, 0.25, 0},
                                {ContinuousType::csp2, 10, 0.5, 0}, {ContinuousType::csp2, 38, 0.1, 0},
                                {ContinuousType::csp2, 20, 0.2, 5}, {ContinuousType::csp2, 1, 1.0 / 7, 3}};

TEST(ContinuousSampling, EqualsDodgesDefinitions) {
    for (const ContinuousPlan& plan : PLANS) {
        for (const double p : {1e-6, 0.001, 0.01, 0.05, 0.2, 0.6, 0.99}) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(plan.type) << " i " << plan.i << " f " << plan.f << " at " << p);
            const Definition d = definition(plan, p);
            const ContinuousPoint point = continuous_point(plan, p);
            if (std::isinf(static_cast<double>(d.u))) continue;  // beyond the doubles
            EXPECT_NEAR(point.afi, static_cast<double>(d.afi), 1e-13 * static_cast<double>(d.afi));
            EXPECT_NEAR(point.aoq, static_cast<double>(d.aoq), 1e-12 * static_cast<double>(d.aoq) + 1e-300);
            EXPECT_NEAR(point.passed, static_cast<double>(d.passed),
                        1e-12 * static_cast<double>(d.passed) + 1e-300);
            EXPECT_NEAR(point.u, static_cast<double>(d.u), 1e-12 * static_cast<double>(d.u));
            EXPECT_NEAR(point.v, static_cast<double>(d.v), 1e-12 * static_cast<double>(d.v));
        }
        // The ends: every unit good, every unit bad.
        const ContinuousPoint good = continuous_point(plan, 0.0);
        EXPECT_EQ(good.afi, plan.f);
        EXPECT_EQ(good.aoq, 0.0);
        EXPECT_EQ(good.passed, 1.0);
        const ContinuousPoint bad = continuous_point(plan, 1.0);
        EXPECT_EQ(bad.afi, 1.0);
        EXPECT_EQ(bad.aoq, 0.0);
    }
}

// A long flow of units, the rules applied unit by unit: the shares of
// units inspected, of units produced while sampling and of nonconforming
// units going out (those not inspected), with standard errors from the
// means of 200 batches.
struct Simulated {
    double afi, aoq, passed, afi_error, aoq_error, passed_error;
};
Simulated simulate(const ContinuousPlan& plan, double p, std::int64_t units, std::mt19937_64& random) {
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    const std::int64_t k = plan.k > 0 ? plan.k : plan.i;
    bool sampling = false, pending = false;
    std::int64_t clear = 0, window = 0;
    const int batches = 200;
    const std::int64_t per_batch = units / batches;
    std::vector<double> afi, aoq, passed;
    for (int b = 0; b < batches; ++b) {
        double inspected = 0, out = 0, under_sampling = 0;
        for (std::int64_t u = 0; u < per_batch; ++u) {
            const bool bad = uniform() < p;
            if (!sampling) {
                inspected += 1;
                clear = bad ? 0 : clear + 1;
                if (clear >= plan.i) sampling = true;
                continue;
            }
            under_sampling += 1;
            if (!(uniform() < plan.f)) {
                out += bad ? 1 : 0;
                continue;
            }
            inspected += 1;
            if (plan.type == ContinuousType::csp1) {
                if (bad) sampling = false, clear = 0;
                continue;
            }
            if (bad && pending) {
                sampling = pending = false;
                clear = 0;
            } else if (bad) {
                pending = true;
                window = 0;
            } else if (pending && ++window >= k) {
                pending = false;
            }
        }
        afi.push_back(inspected / static_cast<double>(per_batch));
        aoq.push_back(out / static_cast<double>(per_batch));
        passed.push_back(under_sampling / static_cast<double>(per_batch));
    }
    const auto mean_and_error = [&](const std::vector<double>& v, double& error) {
        double m = 0, s = 0;
        for (const double x : v)
            m += x / batches;
        for (const double x : v)
            s += (x - m) * (x - m);
        error = std::sqrt(s / (batches - 1) / batches);
        return m;
    };
    Simulated s{};
    s.afi = mean_and_error(afi, s.afi_error);
    s.aoq = mean_and_error(aoq, s.aoq_error);
    s.passed = mean_and_error(passed, s.passed_error);
    return s;
}

TEST(ContinuousSampling, AgreesWithASimulationOfTheFlow) {
    std::mt19937_64 random(5);
    const struct {
        ContinuousPlan plan;
        double p;
    } cases[] = {{{ContinuousType::csp1, 10, 0.25, 0}, 0.05},
                 {{ContinuousType::csp1, 38, 0.1, 0}, 0.02},
                 {{ContinuousType::csp2, 5, 1.0 / 3, 0}, 0.08},
                 {{ContinuousType::csp2, 10, 0.5, 0}, 0.138},
                 {{ContinuousType::csp2, 12, 0.2, 4}, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.plan.type) << " i " << c.plan.i << " at " << c.p);
        const Simulated s = simulate(c.plan, c.p, 4000000, random);
        const ContinuousPoint point = continuous_point(c.plan, c.p);
        EXPECT_NEAR(point.afi, s.afi, 4 * s.afi_error);
        EXPECT_NEAR(point.aoq, s.aoq, 4 * s.aoq_error);
        EXPECT_NEAR(point.passed, s.passed, 4 * s.passed_error);
        EXPECT_LT(s.aoq_error, 0.05 * point.aoq);
    }
}

// The largest AOQ of a grid in long double: 20,000 points spread over the
// p where the AOQ lives, then golden sections around the best one.
long double grid_aoql(const ContinuousPlan& plan, long double& where) {
    long double best = 0, at = 0;
    const long double top = std::min<long double>(1, 100.0L / plan.i);
    for (int k = 1; k < 20000; ++k) {
        const long double p = top * k / 20000;
        const long double v = definition(plan, p).aoq;
        if (v > best) best = v, at = p;
    }
    long double lo = std::max<long double>(at - top / 20000, 1e-300L), hi = at + top / 20000;
    for (int k = 0; k < 200; ++k) {
        const long double m1 = lo + (hi - lo) * 0.381966L, m2 = lo + (hi - lo) * 0.618034L;
        if (definition(plan, m1).aoq < definition(plan, m2).aoq)
            lo = m1;
        else
            hi = m2;
    }
    where = (lo + hi) / 2;
    return std::max(best, definition(plan, where).aoq);
}

TEST(ContinuousAoql, IsTheMaximumOfADenseGrid) {
    for (const ContinuousPlan& plan : PLANS) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(plan.type) << " i " << plan.i << " f " << plan.f);
        long double where = 0;
        const double expected = static_cast<double>(grid_aoql(plan, where));
        const ContinuousAoql aoql = continuous_aoql(plan);
        EXPECT_NEAR(aoql.aoql, expected, 1e-12 * expected);
        EXPECT_NEAR(aoql.p, static_cast<double>(where), 1e-6 * static_cast<double>(where));
    }
    EXPECT_EQ(continuous_aoql({ContinuousType::csp1, 5, 1.0, 0}).aoql, 0.0);  // f = 1: all inspected
}

// Worked figures computed apart (special_plans.md, CS3 and the CSP-2 table;
// Python's standard library).
TEST(ContinuousSampling, FiguresComputedApart) {
    const struct {
        ContinuousPlan plan;
        double p, u, v, afi, aoq, passed;
    } rows[] = {{{ContinuousType::csp1, 38, 0.1, 0}, 0.01, 46.508, 1000, 0.14000, 0.00860, 0.95556},
                {{ContinuousType::csp1, 38, 0.1, 0}, 0.02, 57.741, 500, 0.19317, 0.01614, 0.89647},
                {{ContinuousType::csp1, 59, 0.5, 0}, 0.01, 80.935, 200, 0.64405, 0.00356, 0.71191}};
    for (const auto& row : rows) {
        const ContinuousPoint point = continuous_point(row.plan, row.p);
        EXPECT_NEAR(point.u, row.u, 5e-4);
        EXPECT_NEAR(point.v, row.v, 5e-4);
        EXPECT_NEAR(point.afi, row.afi, 5e-6);
        EXPECT_NEAR(point.aoq, row.aoq, 5e-6);
        EXPECT_NEAR(point.passed, row.passed, 5e-6);
    }
    const struct {
        std::int64_t i;
        double f, aoql, at, csp1_aoql;
        double afi[3], aoq[3];  // at p = 0.01, 0.02, 0.05
    } csp2[] = {
        {10, 0.5, 0.039548, 0.138, 0.026179, {0.5023, 0.5085, 0.5438}, {0.00498, 0.00983, 0.02281}},
        {38, 0.1, 0.037331, 0.0631, 0.028192, {0.1100, 0.1349, 0.2958}, {0.00890, 0.01730, 0.03521}},
        {57, 1.0 / 25, 0.035933, 0.0529, 0.028575, {0.0489, 0.0726, 0.2849}, {0.00951, 0.01855, 0.03575}}};
    for (const auto& row : csp2) {
        SCOPED_TRACE(row.i);
        const ContinuousAoql aoql = continuous_aoql({ContinuousType::csp2, row.i, row.f, 0});
        EXPECT_NEAR(aoql.aoql, row.aoql, 5e-7);
        EXPECT_NEAR(aoql.p, row.at, 5e-4);
        EXPECT_NEAR(continuous_aoql({ContinuousType::csp1, row.i, row.f, 0}).aoql, row.csp1_aoql, 5e-7);
        const double p[] = {0.01, 0.02, 0.05};
        for (int k = 0; k < 3; ++k) {
            const ContinuousPoint point = continuous_point({ContinuousType::csp2, row.i, row.f, 0}, p[k]);
            EXPECT_NEAR(point.afi, row.afi[k], 5e-5);
            EXPECT_NEAR(point.aoq, row.aoq[k], 5e-6);
        }
    }
}

const double FRACTIONS[] = {1.0 / 2,  1.0 / 3,  1.0 / 4,  1.0 / 5,   1.0 / 7,  1.0 / 10,
                            1.0 / 15, 1.0 / 25, 1.0 / 50, 1.0 / 100, 1.0 / 200};

// The MIL-STD-1235 grid of f and AOQL (percent), each cell the smallest i
// with AOQL at most the heading, computed apart with Dodge's formula
// (special_plans.md, CS2).
TEST(ContinuousDesign, TheWholeGridComputedApart) {
    const double aoql[] = {0.018, 0.033, 0.046, 0.074, 0.113, 0.143, 0.198, 0.33,
                           0.53,  0.79,  1.22,  1.90,  2.90,  4.94,  7.12,  11.46};
    const std::int64_t table[11][16] = {
        {1547, 844, 605, 376, 246, 195, 140, 84, 52, 35, 23, 15, 9, 6, 4, 2},
        {2572, 1403, 1006, 626, 410, 324, 234, 140, 87, 58, 38, 24, 16, 9, 6, 4},
        {3353, 1829, 1312, 815, 534, 422, 305, 183, 114, 76, 49, 31, 21, 12, 8, 5},
        {3988, 2175, 1560, 970, 635, 502, 362, 217, 135, 91, 58, 37, 24, 14, 10, 6},
        {4992, 2723, 1953, 1214, 795, 628, 453, 272, 169, 113, 73, 47, 31, 18, 12, 7},
        {6116, 3336, 2393, 1487, 974, 769, 556, 333, 207, 139, 90, 57, 37, 22, 15, 9},
        {7464, 4071, 2920, 1815, 1188, 939, 678, 406, 253, 169, 109, 70, 46, 27, 18, 11},
        {9260, 5051, 3623, 2252, 1474, 1165, 841, 504, 314, 210, 136, 87, 57, 33, 23, 14},
        {11854, 6465, 4638, 2883, 1887, 1491, 1077, 646, 402, 269, 174, 111, 73, 42, 29, 18},
        {14602, 7964, 5713, 3551, 2325, 1837, 1326, 795, 495, 331, 214, 137, 89, 52, 36, 22},
        {17481, 9534, 6839, 4251, 2783, 2199, 1588, 952, 592, 397, 256, 164, 107, 62, 43, 26}};
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 16; ++c) {
            SCOPED_TRACE(testing::Message() << "f " << FRACTIONS[r] << " AOQL " << aoql[c]);
            const ContinuousDesign d =
                design_continuous_plan({ContinuousType::csp1, 1, FRACTIONS[r], 0}, aoql[c] / 100);
            ASSERT_EQ(d.status, SearchStatus::found);
            EXPECT_EQ(d.plan.i, table[r][c]);
            EXPECT_LE(d.aoql.aoql, aoql[c] / 100);
        }
    }
}

// The CSP-1 code-letter table of MIL-STD-1235 as reproduced in
// "Continuous Sampling Plan" (https://www.scribd.com/document/360321373/
// Continuous-Sampling-Plan), f of letters A ... K against the AOQLs 2.90,
// 4.94, 7.12 and 11.46 %. The standard's i lie between Dodge's formula with
// the nonconforming units found replaced (ours) and removed; ours is
// within one of every printed i but letter K's last two, which do not fit
// their own row (46 and 22: probably misread; the smallest i there are 43
// and 26). The forum answer quoted in special_plans.md gives i = 12 for
// f = 1/4 and 14 for 1/5 at 4.94 %: ours.
TEST(ContinuousDesign, PublishedCodeLetterTable) {
    const double aoql[] = {2.90, 4.94, 7.12, 11.46};
    const std::int64_t printed[11][4] = {{10, 6, 5, 3},    {16, 10, 7, 5},   {21, 13, 9, 6},
                                         {25, 15, 11, 7},  {31, 18, 13, 8},  {38, 22, 16, 10},
                                         {46, 27, 19, 12}, {57, 33, 23, 14}, {72, 42, 29, 18},
                                         {89, 52, 36, 22}, {106, 62, 46, 22}};
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r == 10 && c >= 2) continue;
            SCOPED_TRACE(testing::Message() << "f " << FRACTIONS[r] << " AOQL " << aoql[c]);
            const ContinuousDesign d =
                design_continuous_plan({ContinuousType::csp1, 1, FRACTIONS[r], 0}, aoql[c] / 100);
            EXPECT_LE(std::llabs(d.plan.i - printed[r][c]), 1);
        }
    }
    EXPECT_EQ(design_continuous_plan({ContinuousType::csp1, 1, 0.25, 0}, 0.0494).plan.i, 12);
    EXPECT_EQ(design_continuous_plan({ContinuousType::csp1, 1, 0.2, 0}, 0.0494).plan.i, 14);
}

TEST(ContinuousDesign, SmallestIOfBothTypes) {
    for (const ContinuousType type : {ContinuousType::csp1, ContinuousType::csp2}) {
        for (const double f : {0.5, 0.1, 0.02}) {
            for (const double limit : {0.005, 0.02, 0.06}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " f " << f << " AOQL " << limit);
                const ContinuousDesign d = design_continuous_plan({type, 1, f, 0}, limit);
                ASSERT_EQ(d.status, SearchStatus::found);
                long double where = 0;
                EXPECT_LE(grid_aoql(d.plan, where), limit * (1 + 1e-12));
                if (d.plan.i > 1) {
                    ContinuousPlan before = d.plan;
                    --before.i;
                    EXPECT_GT(grid_aoql(before, where), limit);
                }
            }
        }
    }
    // CSP-2 needs a longer clearance than CSP-1 for the same AOQL.
    EXPECT_GT(design_continuous_plan({ContinuousType::csp2, 1, 0.1, 0}, 0.02).plan.i,
              design_continuous_plan({ContinuousType::csp1, 1, 0.1, 0}, 0.02).plan.i);
}

TEST(ContinuousSampling, NaNAndRefusalsOutsideTheDomain) {
    EXPECT_TRUE(std::isnan(continuous_point({ContinuousType::csp1, 0, 0.5, 0}, 0.1).afi));
    EXPECT_TRUE(std::isnan(continuous_point({ContinuousType::csp1, 5, 0.0, 0}, 0.1).afi));
    EXPECT_TRUE(std::isnan(continuous_point({ContinuousType::csp1, 5, 1.5, 0}, 0.1).afi));
    EXPECT_TRUE(std::isnan(continuous_point({ContinuousType::csp2, 5, 0.5, -1}, 0.1).afi));
    EXPECT_TRUE(std::isnan(continuous_point({ContinuousType::csp1, 5, 0.5, 0}, 1.5).aoq));
    EXPECT_TRUE(std::isnan(continuous_aoql({ContinuousType::csp1, 5, 0.0, 0}).aoql));
    EXPECT_EQ(design_continuous_plan({ContinuousType::csp1, 1, 0.0, 0}, 0.02).status,
              SearchStatus::points_out_of_range);
    EXPECT_EQ(design_continuous_plan({ContinuousType::csp1, 1, 0.5, 0}, 0.0).status,
              SearchStatus::points_out_of_range);
}

}  // namespace
}  // namespace varnoke::exact
