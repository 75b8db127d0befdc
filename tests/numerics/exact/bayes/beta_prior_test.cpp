// The priors: the impartial prior's median and mode checked by a numerical
// integration of its density and by its shape, the published priors of the
// JASP module and of jfa, the cases where no beta has the median and mode
// asked, the claim that the median moves one way with the concentration,
// and the history prior.
#include "numerics/exact/bayes/beta_prior.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>

namespace varnoke::exact {
namespace {

// P(p < q) for Beta(a, b) by tanh-sinh quadrature of the density, which the
// code under test does not use.
double integrated_cdf(double a, double b, double q) {
    const boost::math::beta_distribution<double> beta(a, b);
    boost::math::quadrature::tanh_sinh<double> integrator;
    return integrator.integrate([&](double p) { return boost::math::pdf(beta, p); }, 0.0, q);
}

TEST(ImpartialPrior, ReproducesThePublishedPriors) {
    // The JASP acceptance-sampling module's default (AQL 5 %, RQL 15 %, mode at
    // the AQL): Beta(1.24224703495, 5.60269366406), fixture row "default" of
    // tests/testthat/fixtures/bayesian-log-bf-reference.csv (hrgodmann fork).
    const ImpartialPrior jasp = impartial_prior(0.15, 0.05);
    ASSERT_EQ(jasp.status, SearchStatus::found);
    EXPECT_NEAR(jasp.shape.a, 1.24224703495, 1e-11);
    EXPECT_NEAR(jasp.shape.b, 5.60269366406, 1e-11);
    // jfa 0.7.3, tests/testthat/test-auditPrior.R, method = "impartial",
    // binomial: materiality 5 % with expected error rates 0, 1 %, 2 %, 2.5 %;
    // jfa holds them to a tolerance of 0.001 (its b = 21.1586 at 2 % is 1.5e-4
    // off the exact 21.1555).
    const struct {
        double mode, a, b;
    } jfa[] = {
        {0.0, 1.0, 13.51341}, {0.01, 1.1554, 16.3846}, {0.02, 1.4114, 21.1586}, {0.025, 1.6146, 24.9694}};
    for (const auto& row : jfa) {
        SCOPED_TRACE(row.mode);
        const ImpartialPrior prior = impartial_prior(0.05, row.mode);
        ASSERT_EQ(prior.status, SearchStatus::found);
        EXPECT_NEAR(prior.shape.a, row.a, 1e-3 * row.a);
        EXPECT_NEAR(prior.shape.b, row.b, 1e-3 * row.b);
    }
    // A mode of 0 in closed form: ln 0.5 / ln 0.95.
    EXPECT_NEAR(impartial_prior(0.05, 0.0).shape.b, std::log(0.5) / std::log(0.95), 1e-13);
}

TEST(ImpartialPrior, HasItsMedianAndModeWhereAsked) {
    const struct {
        double median, mode;
    } cases[] = {{0.15, 0.05}, {0.02, 0.005}, {0.4, 0.01}, {0.0501, 0.05}, {1e-4, 1e-6},
                 {0.499, 0.1}, {0.3, 0.0},    {0.6, 0.7},  {0.9, 0.99},    {0.05, 1e-9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "median " << c.median << ", mode " << c.mode);
        ASSERT_TRUE(impartial_prior_exists(c.median, c.mode));
        const ImpartialPrior prior = impartial_prior(c.median, c.mode);
        ASSERT_EQ(prior.status, SearchStatus::found);
        const double a = prior.shape.a, b = prior.shape.b;
        EXPECT_NEAR(integrated_cdf(a, b, c.median), 0.5, 1e-12);
        if (c.mode == 0.0) {
            EXPECT_EQ(a, 1.0);
            EXPECT_GT(b, 1.0);  // so that the density falls from 0
        } else {
            ASSERT_GT(a, 1.0);
            ASSERT_GT(b, 1.0);
            // Within the rounding of a and b to doubles (a - 1 loses digits as a nears 1).
            EXPECT_NEAR((a - 1.0) / (a + b - 2.0), c.mode, 4e-16 * (a + c.mode * b) / (a + b - 2.0));
        }
    }
}

// The median of a beta with its mode at m lies strictly between m and 1/2:
// the median, RQL, at or beyond 1/2 on the mode's side, at the mode, or on
// the far side of 1/2.
TEST(ImpartialPrior, SaysWhenNoBetaHasThatMedianAndMode) {
    const struct {
        double median, mode;
    } impossible[] = {{0.6, 0.05}, {0.5, 0.05}, {0.5, 0.0}, {0.7, 0.0}, {0.15, 0.15},
                      {0.15, 0.2}, {0.4, 0.6},  {0.6, 0.5}, {0.0, 0.0}, {1.0, 0.5}};
    for (const auto& c : impossible) {
        SCOPED_TRACE(::testing::Message() << "median " << c.median << ", mode " << c.mode);
        EXPECT_FALSE(impartial_prior_exists(c.median, c.mode));
        const ImpartialPrior prior = impartial_prior(c.median, c.mode);
        EXPECT_EQ(prior.status, SearchStatus::no_such_prior);
        EXPECT_TRUE(std::isnan(prior.shape.a) && std::isnan(prior.shape.b));
    }
    EXPECT_TRUE(is_bad_request(SearchStatus::no_such_prior));
    EXPECT_NE(std::string(search_refusal(SearchStatus::no_such_prior)).find("strictly between m and 50 %"),
              std::string::npos);
}

// What the search relies on, measured: along Beta(1 + m k, 1 + (1 - m) k)
// the median runs from 1/2 to m as k grows and never turns back; that is,
// for each q between m and 1/2, P(p < q) - 1/2 changes sign once, from the
// side of 1/2 to the side of m. Scanned over k = 10^-6 ... 10^10.
TEST(ImpartialPrior, MedianMovesOneWayWithTheConcentration) {
    for (const double m : {1e-6, 0.01, 0.05, 0.3, 0.6, 0.9}) {
        for (const double share : {0.001, 0.1, 0.5, 0.9, 0.999}) {
            const double q = m + share * (0.5 - m);
            SCOPED_TRACE(::testing::Message() << "mode " << m << ", q " << q);
            // Positive once the median has passed q on its way to m.
            const auto passed = [&](double k) {
                const double f = boost::math::ibeta(1.0 + m * k, 1.0 + (1.0 - m) * k, q) - 0.5;
                return m < 0.5 ? f > 0.0 : f < 0.0;
            };
            int changes = 0;
            bool before = passed(1e-6);
            EXPECT_FALSE(before);
            for (int i = 1; i <= 160; ++i) {
                const bool now = passed(std::pow(10.0, -6.0 + i / 10.0));
                if (now != before) ++changes;
                before = now;
            }
            EXPECT_EQ(changes, 1);
        }
    }
}

TEST(HistoryPrior, AddsTheInspectedUnitsToTheBase) {
    const BetaShape uniform{1.0, 1.0};
    const BetaShape h = history_prior(uniform, 3, 200);
    EXPECT_EQ(h.a, 4.0);
    EXPECT_EQ(h.b, 198.0);
    const BetaShape on_impartial = history_prior(BetaShape{1.5, 7.25}, 0, 1000000000);
    EXPECT_EQ(on_impartial.a, 1.5);
    EXPECT_EQ(on_impartial.b, 1000000007.25);
    for (const auto& [d, m] : {std::pair<std::int64_t, std::int64_t>{5, 4}, {-1, 10}}) {
        const BetaShape bad = history_prior(uniform, d, m);
        EXPECT_TRUE(std::isnan(bad.a) && std::isnan(bad.b));
    }
    EXPECT_TRUE(std::isnan(history_prior(BetaShape{0.0, 1.0}, 1, 2).a));
}

}  // namespace
}  // namespace varnoke::exact
