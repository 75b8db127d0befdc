// The AOQL against grids: never below the largest AOQ of a dense grid over
// the whole range of qualities, within 1e-9 of the largest of a fine grid
// around where it is reached; in a lot, equal to the largest AOQ over every
// whole number of nonconforming units.
#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/exact/attributes/rectifying_sampling.hpp"

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

const struct {
    SamplingPlan plan;
    std::int64_t lot;
} cases[] = {
    {single(50, 2), 1000},
    {single(65, 3), 5000},
    {single(770, 4), 5000},
    {single(100, 0), 500},
    {single(2000, 10), 10000},
    {single(10, 9), 11},
    {{{{50, 1, 4}, {50, 4, 5}}}, 1000},
    {{{{13, 0, 3}, {26, 3, 4}}}, 200},
    {{{{20, 0, 3}, {20, 3, 4}, {20, 5, 6}}}, 400},
    {{{{100, 0, 6}, {200, 5, 6}}}, 2000},
};

// Two ulps: the maximum is found to the last bit, a grid point may be just
// as high.
constexpr double SLACK = 4 * std::numeric_limits<double>::epsilon();

TEST(Aoql, BinomialAndPoissonBoundedByDenseAndFineGrids) {
    for (const auto& c : cases) {
        for (const exact::ModelKind kind : {exact::ModelKind::binomial, exact::ModelKind::poisson}) {
            SCOPED_TRACE(testing::Message()
                         << c.plan.stages.size() << " stages, n1 " << c.plan.stages[0].n << "/"
                         << c.plan.stages[0].ac << ", N " << c.lot << ", model " << int(kind));
            const AverageOutgoingQualityLimit l = exact::average_outgoing_quality_limit(c.plan, kind, c.lot);
            ASSERT_GT(l.aoql, 0.0);
            EXPECT_EQ(l.defectives, -1);
            EXPECT_EQ(exact::rectifying_point(c.plan, kind, c.lot, l.quality).aoq, l.aoql);
            // Dense grid: 20,000 steps over (0, 5 q*], which holds every
            // quality with an AOQ worth looking at for these plans.
            const double top = 5.0 * l.quality;
            double dense = 0.0;
            for (int k = 1; k <= 20000; ++k)
                dense = std::max(dense, exact::rectifying_point(c.plan, kind, c.lot, top * k / 20000.0).aoq);
            EXPECT_GE(l.aoql, dense * (1 - SLACK));
            // Fine grid: +-1e-5 relative around q*, in 2,000 steps.
            double fine = 0.0;
            for (int k = -1000; k <= 1000; ++k)
                fine = std::max(fine,
                                exact::rectifying_point(c.plan, kind, c.lot, l.quality * (1 + 1e-8 * k)).aoq);
            EXPECT_GE(l.aoql, fine * (1 - SLACK));
            EXPECT_LE(fine, l.aoql + 1e-9);
            EXPECT_NEAR(fine, l.aoql, 1e-9);
        }
    }
}

TEST(Aoql, LotEqualsTheLargestOverEveryD) {
    for (const auto& c : cases) {
        if (c.lot > 2000) continue;  // the lot's OC is slow beyond
        SCOPED_TRACE(testing::Message()
                     << c.plan.stages.size() << " stages, n1 " << c.plan.stages[0].n << ", N " << c.lot);
        const AverageOutgoingQualityLimit l =
            exact::average_outgoing_quality_limit(c.plan, exact::ModelKind::hypergeometric, c.lot);
        double best = 0.0;
        std::int64_t at = 0;
        for (std::int64_t d = 0; d <= c.lot; ++d) {
            const double v = exact::rectifying_point_in_lot(c.plan, c.lot, d).aoq;
            if (v > best) best = v, at = d;
        }
        EXPECT_EQ(l.aoql, best);
        EXPECT_EQ(l.defectives, at);
        EXPECT_EQ(l.quality, double(at) / double(c.lot));
    }
}

TEST(Aoql, KnownValuesAndEdges) {
    // c = 0, binomial: AOQ = p (1 - p)^n (N - n) / N, largest at p = 1 / (n + 1).
    for (const std::int64_t n : {1, 10, 100, 1000}) {
        const std::int64_t lot = 10 * n;
        const AverageOutgoingQualityLimit l =
            exact::average_outgoing_quality_limit(single(n, 0), exact::ModelKind::binomial, lot);
        const double q = 1.0 / double(n + 1);
        EXPECT_NEAR(l.aoql, q * std::pow(1 - q, double(n)) * 0.9, 1e-15);
        EXPECT_NEAR(l.quality, q, 1e-7 * q);
    }
    // Poisson, c = 0: u e^{-n u}, largest at u = 1 / n, value 1 / (e n).
    const AverageOutgoingQualityLimit u =
        exact::average_outgoing_quality_limit(single(40, 0), exact::ModelKind::poisson, 400);
    EXPECT_NEAR(u.aoql, 0.9 / (std::exp(1.0) * 40.0), 1e-15);
    // A lot inspected whole lets nothing through.
    EXPECT_EQ(exact::average_outgoing_quality_limit(single(50, 2), exact::ModelKind::binomial, 50).aoql, 0.0);
    EXPECT_EQ(exact::average_outgoing_quality_limit(single(50, 2), exact::ModelKind::hypergeometric, 50).aoql,
              0.0);
    // A lot smaller than the sample: NaN.
    EXPECT_TRUE(std::isnan(
        exact::average_outgoing_quality_limit(single(50, 2), exact::ModelKind::binomial, 49).aoql));
    EXPECT_TRUE(std::isnan(
        exact::average_outgoing_quality_limit(single(50, 2), exact::ModelKind::hypergeometric, 10).aoql));
}

// The design searches' early stop: an AOQ above the limit at the hint is
// returned as is; otherwise the full search runs.
TEST(Aoql, AtMostStopsAtAHintAboveTheLimit) {
    const SamplingPlan plan = single(65, 3);
    const AverageOutgoingQualityLimit full =
        exact::average_outgoing_quality_limit(plan, exact::ModelKind::binomial, 5000);
    const AverageOutgoingQualityLimit stopped =
        aoql_at_most(plan, exact::ModelKind::binomial, 5000, 0.01, full.quality);
    EXPECT_EQ(stopped.quality, full.quality);
    EXPECT_GT(stopped.aoql, 0.01);
    const AverageOutgoingQualityLimit searched =
        aoql_at_most(plan, exact::ModelKind::binomial, 5000, 0.05, 0.001);
    EXPECT_EQ(searched.aoql, full.aoql);
}

}  // namespace
}  // namespace varnoke::exact
