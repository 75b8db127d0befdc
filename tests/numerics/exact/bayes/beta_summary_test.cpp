// The summaries of a beta: quantiles and central intervals against R's
// qbeta (data/beta_reference.R); highest-density intervals by what defines
// them (their level, equal densities at the ends, no narrower interval of the
// level in a scan); modes and densities of every shape.
#include "numerics/exact/bayes/beta_summary.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <cmath>
#include <limits>

#include "reference_data.hpp"

namespace varnoke::exact {
namespace {

TEST(BetaQuantile, AgreesWithRsQbeta) {
    const auto rows = testing::read_table("beta_quantiles.tsv");
    ASSERT_GT(rows.size(), 300u);
    for (const auto& r : rows) {
        const double a = r[0], b = r[1], p = r[2], x = r[3];
        SCOPED_TRACE(::testing::Message() << "a=" << a << " b=" << b << " p=" << p);
        EXPECT_NEAR(beta_quantile(a, b, p), x, 1e-13 * x);
    }
}

TEST(BetaInterval, CentralIntervalsLeaveHalfTheRestOnEachSide) {
    for (const auto& [a, b] : {std::pair{1.24224703495, 35.60269366406},
                               {0.5, 0.5},
                               {1.0, 1.0},
                               {3.0, 1e6},
                               {5000.0, 5000.0},
                               {2.0, 0.3}}) {
        for (const double level : {0.5, 0.9, 0.95, 0.999}) {
            SCOPED_TRACE(::testing::Message() << "Beta(" << a << ", " << b << ") at " << level);
            const BetaInterval i = beta_central_interval(a, b, level);
            const boost::math::beta_distribution<double> beta(a, b);
            const double tail = (1.0 - level) / 2.0;
            // Within what a double quantile can hold: its last bit moves the
            // tail by the density times that bit.
            const auto tolerance = [&](double x) {
                return 1e-13 * tail +
                       4.0 * std::numeric_limits<double>::epsilon() * x * boost::math::pdf(beta, x);
            };
            EXPECT_NEAR(boost::math::cdf(beta, i.lower), tail, tolerance(i.lower));
            EXPECT_NEAR(boost::math::cdf(boost::math::complement(beta, i.upper)), tail, tolerance(i.upper));
        }
    }
}

TEST(BetaInterval, HighestDensityIntervalsAreTheNarrowestOfTheirLevel) {
    const struct {
        double a, b, level;
    } cases[] = {{1.24224703495, 35.60269366406, 0.95},
                 {5, 20, 0.9},
                 {2, 2, 0.5},
                 {30, 1.5, 0.99},
                 {1e6, 9e6, 0.95},
                 {1.5, 1.5, 0.8},
                 {101, 30001, 0.95},
                 {1.02, 400, 0.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Beta(" << c.a << ", " << c.b << ") at " << c.level);
        const std::optional<BetaInterval> h = beta_highest_density_interval(c.a, c.b, c.level);
        ASSERT_TRUE(h);
        const boost::math::beta_distribution<double> beta(c.a, c.b);
        EXPECT_NEAR(boost::math::cdf(beta, h->upper) - boost::math::cdf(beta, h->lower), c.level, 1e-13);
        const double fl = boost::math::pdf(beta, h->lower), fu = boost::math::pdf(beta, h->upper);
        EXPECT_NEAR(fl, fu, 1e-9 * fu);
        // Every interval of the level, from its lower tail t, is at least as wide.
        double narrowest = 1.0;
        for (int i = 0; i <= 2000; ++i) {
            const double t = (1.0 - c.level) * i / 2000.0;
            narrowest = std::min(narrowest,
                                 boost::math::quantile(beta, t + c.level) - boost::math::quantile(beta, t));
        }
        EXPECT_LE(h->upper - h->lower, narrowest * (1.0 + 1e-12));
    }
}

TEST(BetaInterval, MonotoneDensitiesHaveOneOpenEnd) {
    // Falling from 0 (a <= 1 <= b): [0, quantile L]; rising to 1: [quantile 1 - L, 1].
    const std::optional<BetaInterval> falling = beta_highest_density_interval(1.0, 30.0, 0.95);
    ASSERT_TRUE(falling);
    EXPECT_EQ(falling->lower, 0.0);
    EXPECT_NEAR(falling->upper, 1.0 - std::pow(0.05, 1.0 / 30.0), 1e-15);
    const std::optional<BetaInterval> pole = beta_highest_density_interval(0.4, 3.0, 0.9);
    ASSERT_TRUE(pole);
    EXPECT_EQ(pole->lower, 0.0);
    const std::optional<BetaInterval> rising = beta_highest_density_interval(4.0, 1.0, 0.9);
    ASSERT_TRUE(rising);
    EXPECT_NEAR(rising->lower, std::pow(0.1, 0.25), 1e-15);
    EXPECT_EQ(rising->upper, 1.0);
    // The uniform has no one interval, the U-shaped not one piece.
    EXPECT_FALSE(beta_highest_density_interval(1.0, 1.0, 0.9));
    EXPECT_FALSE(beta_highest_density_interval(0.5, 0.7, 0.9));
}

TEST(BetaSummary, ModesMeansAndDensities) {
    EXPECT_NEAR(*beta_mode(1.24224703495, 35.60269366406), 0.24224703495 / 34.84494069901, 1e-17);
    EXPECT_EQ(*beta_mode(1.0, 5.0), 0.0);
    EXPECT_EQ(*beta_mode(0.5, 2.0), 0.0);
    EXPECT_EQ(*beta_mode(3.0, 1.0), 1.0);
    EXPECT_FALSE(beta_mode(1.0, 1.0));
    EXPECT_FALSE(beta_mode(0.3, 0.3));
    EXPECT_DOUBLE_EQ(beta_mean(2.0, 6.0), 0.25);
    for (const auto& [a, b] : {std::pair{1.0, 5.0}, {0.5, 0.5}, {2.5, 1.0}, {300.0, 9000.0}, {1.0, 1.0}}) {
        const boost::math::beta_distribution<double> beta(a, b);
        for (const double p : {0.001, 0.03, 0.3, 0.77}) {
            const double f = boost::math::pdf(beta, p);
            EXPECT_NEAR(beta_density(a, b, p), f, 1e-12 * f + 1e-300) << a << " " << b << " " << p;
        }
    }
    // At the ends: the density of Beta(1, b) at 0 is b; a pole is infinite.
    EXPECT_NEAR(beta_density(1.0, 5.0, 0.0), 5.0, 1e-14);
    EXPECT_EQ(beta_density(0.5, 2.0, 0.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(beta_density(2.0, 2.0, 1.0), 0.0);
    EXPECT_TRUE(std::isnan(beta_density(0.0, 1.0, 0.5)));
    EXPECT_TRUE(std::isnan(beta_quantile(1.0, 1.0, 1.0)));
}

}  // namespace
}  // namespace varnoke::exact
