// The plan search: published plans, the smallest-plan property against a
// brute-force search with Boost.Math, and the bound on n.
#include "plan/plan_design.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <cstdint>
#include <optional>

namespace varnoke::plan {
namespace {

double exact_acceptance(std::int32_t n, std::int32_t ac, double p) {
    return boost::math::cdf(boost::math::binomial_distribution<double>(n, p), ac);
}

// Plans from the literature on single-sampling design.
TEST(DesignPlan, ReproducesPublishedPlans) {
    const struct {
        double p1, alpha, p2, beta;
        std::int32_t n, ac;
    } published[] = {
        {0.05, 0.05, 0.15, 0.075, 80, 7},
        {0.01, 0.02, 0.05, 0.15, 144, 4},
        {0.01, 0.05, 0.05, 0.10, 132, 3},
    };
    for (const auto& row : published) {
        SCOPED_TRACE(testing::Message()
                     << row.p1 << " / " << row.alpha << ", " << row.p2 << " / " << row.beta);
        const std::optional<Design> d =
            design_plan(DesignRequest{.p1 = row.p1, .p2 = row.p2, .alpha = row.alpha, .beta = row.beta});
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->plan.n, row.n);
        EXPECT_EQ(d->plan.ac, row.ac);
        EXPECT_NEAR(d->acceptance_at_p1, exact_acceptance(row.n, row.ac, row.p1), 1e-13);
        EXPECT_NEAR(d->acceptance_at_p2, exact_acceptance(row.n, row.ac, row.p2), 1e-13);
    }
}

// Every smaller n, with every ac, fails one of the points; the found n with
// a smaller ac fails the first. Checked independently of the sweep.
TEST(DesignPlan, FindsTheSmallestNThenTheSmallestAc) {
    const DesignRequest requests[] = {{.p1 = 0.02, .p2 = 0.08, .alpha = 0.05, .beta = 0.10},
                                      {.p1 = 0.10, .p2 = 0.25, .alpha = 0.10, .beta = 0.10},
                                      {.p1 = 0.005, .p2 = 0.03, .alpha = 0.05, .beta = 0.05},
                                      {.p1 = 0.30, .p2 = 0.45, .alpha = 0.05, .beta = 0.05},
                                      {.p1 = 0.001, .p2 = 0.9, .alpha = 0.01, .beta = 0.01}};
    for (const DesignRequest& r : requests) {
        SCOPED_TRACE(testing::Message() << r.p1 << " / " << r.alpha << ", " << r.p2 << " / " << r.beta);
        const std::optional<Design> d = design_plan(r);
        ASSERT_TRUE(d.has_value());
        const auto meets = [&](std::int32_t n, std::int32_t ac) {
            return exact_acceptance(n, ac, r.p1) >= 1.0 - r.alpha && exact_acceptance(n, ac, r.p2) <= r.beta;
        };
        EXPECT_TRUE(meets(d->plan.n, d->plan.ac));
        EXPECT_LT(d->plan.ac, d->plan.n);
        for (std::int32_t n = 1; n < d->plan.n; ++n) {
            for (std::int32_t ac = 0; ac < n; ++ac)
                ASSERT_FALSE(meets(n, ac)) << "n=" << n << " ac=" << ac;
        }
        for (std::int32_t ac = 0; ac < d->plan.ac; ++ac) {
            EXPECT_LT(exact_acceptance(d->plan.n, ac, r.p1), 1.0 - r.alpha) << "ac=" << ac;
        }
    }
}

TEST(DesignPlan, NothingWithinTheBound) {
    DesignRequest r{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.075};
    r.max_n = 79;  // the answer is n = 80
    EXPECT_FALSE(design_plan(r).has_value());
    r.max_n = 80;
    EXPECT_TRUE(design_plan(r).has_value());
    // Close points need about 5.4 million units.
    EXPECT_FALSE(
        design_plan(DesignRequest{.p1 = 0.49, .p2 = 0.491, .alpha = 0.01, .beta = 0.01}).has_value());
}

// Near the search bound, where the incomplete beta's continued fraction no
// longer converges, the plan still meets both points exactly, and the sample
// size one below it meets them with no accept number.
TEST(DesignPlan, LargePlansMeetBothPointsExactly) {
    const DesignRequest r{.p1 = 0.40, .p2 = 0.41, .alpha = 0.01, .beta = 0.01};
    const std::optional<Design> d = design_plan(r);
    ASSERT_TRUE(d.has_value());
    // The normal approximation ((z sqrt(p1 q1) + z sqrt(p2 q2)) / (p2 - p1))^2
    // with z = 2.326 puts the answer near 52160.
    EXPECT_NEAR(d->plan.n, 52160, 100);
    EXPECT_GE(exact_acceptance(d->plan.n, d->plan.ac, r.p1), 1.0 - r.alpha);
    EXPECT_LE(exact_acceptance(d->plan.n, d->plan.ac, r.p2), r.beta);
    const std::int32_t smaller = d->plan.n - 1;
    for (std::int32_t ac = 0; ac < smaller; ++ac) {
        if (exact_acceptance(smaller, ac, r.p1) >= 1.0 - r.alpha) {
            EXPECT_GT(exact_acceptance(smaller, ac, r.p2), r.beta) << "ac=" << ac;
            break;  // larger ac accept more at p2 too
        }
    }
}

}  // namespace
}  // namespace varnoke::plan
