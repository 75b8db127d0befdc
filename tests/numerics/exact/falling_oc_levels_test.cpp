// The levels of a falling OC against closed forms: the single plans with
// acceptance number 0, whose OC inverts by hand (binomial (1 - p)^n, Poisson
// exp(-n u)), and in a lot the step rule against every D.
#include "numerics/exact/falling_oc_levels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace varnoke::exact {
namespace {

TEST(FallingOcLevels, InvertTheOcOfAcceptanceNumberZero) {
    for (const double n : {1.0, 13.0, 125.0, 3150.0, 1e6}) {
        SCOPED_TRACE(::testing::Message() << "n " << n);
        const FallingOc binomial = [n](double p) { return std::exp(n * std::log1p(-p)); };
        const FallingOc poisson = [n](double u) { return std::exp(-n * u); };
        for (const auto& [yes, no] : {std::pair{0.95, 0.95}, std::pair{0.99, 0.90}, std::pair{0.75, 0.75}}) {
            const LevelRoots b = falling_oc_levels(binomial, Model{}, yes, no);
            // Pa = y  <=>  p = 1 - y^(1/n) = -expm1(log(y) / n).
            const auto root = [n](double y) { return -std::expm1(std::log(y) / n); };
            EXPECT_NEAR(b.aql.quality, root(yes), 1e-13 * root(yes));
            EXPECT_NEAR(b.iql.quality, root(0.5), 1e-13 * root(0.5));
            EXPECT_NEAR(b.uql.quality, root(1.0 - no), 1e-13 * root(1.0 - no));
            EXPECT_NEAR(b.iql.pa, 0.5, 1e-13);
            EXPECT_GT(b.aql.evaluations, 0);
            const LevelRoots p = falling_oc_levels(poisson, Model{ModelKind::poisson, 0}, yes, no, 1.0 / n);
            EXPECT_NEAR(p.aql.quality, -std::log(yes) / n, 1e-13 * -std::log(yes) / n);
            EXPECT_NEAR(p.uql.quality, -std::log(1.0 - no) / n, 1e-13 * -std::log(1.0 - no) / n);
        }
    }
}

// In a lot of N holding D, a sample of n without replacement finds none with
// probability prod_{k<n} (N - D - k) / (N - k); the levels are the step rule's
// whole D, checked against every D.
TEST(FallingOcLevels, InALotFollowTheStepRule) {
    const std::int64_t lot = 500;
    const int n = 40;
    const FallingOc pa = [lot, n](double fraction) {
        const auto d = static_cast<double>(std::llround(fraction * static_cast<double>(lot)));
        double product = 1.0;
        for (int k = 0; k < n; ++k)
            product *= std::max(0.0, (static_cast<double>(lot) - d - k) / (static_cast<double>(lot) - k));
        return product;
    };
    const LevelRoots l = falling_oc_levels(pa, Model{ModelKind::hypergeometric, lot}, 0.95, 0.90);
    std::int64_t aql = -1, iql = -1, uql = -1;
    for (std::int64_t d = 0; d <= lot; ++d) {
        const double value = pa(static_cast<double>(d) / static_cast<double>(lot));
        if (value >= 0.95) aql = d;
        if (iql < 0 && value <= 0.5) iql = d;
        if (uql < 0 && value <= 0.10) uql = d;
    }
    EXPECT_EQ(l.aql.defectives, aql);
    EXPECT_EQ(l.iql.defectives, iql);
    EXPECT_EQ(l.uql.defectives, uql);
    EXPECT_DOUBLE_EQ(l.uql.quality, static_cast<double>(uql) / static_cast<double>(lot));
}

TEST(FallingOcLevels, NaNForYieldsOutOfRangeAndAnOcThatNeverFalls) {
    const FallingOc flat = [](double) { return 1.0; };
    EXPECT_TRUE(std::isnan(falling_oc_levels(flat, Model{}, 0.95, 0.95).uql.quality));
    const FallingOc falling = [](double q) { return 1.0 - q; };
    EXPECT_TRUE(std::isnan(falling_oc_levels(falling, Model{}, 1.5, 0.95).aql.quality));
    EXPECT_TRUE(
        std::isnan(falling_oc_levels(falling, Model{ModelKind::hypergeometric, 0}, 0.95, 0.95).aql.quality));
    EXPECT_NEAR(falling_oc_levels(falling, Model{}, 0.95, 0.95).iql.quality, 0.5, 1e-15);
}

}  // namespace
}  // namespace varnoke::exact
