// The plans chosen for their Bayes factor: the JASP module's planning table,
// every plan against an exhaustive search over n for each c, searches up to
// n = 10^7, and the table's end.
#include "numerics/exact/bayes/bayes_plan_search.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <cmath>

namespace varnoke::exact {
namespace {

// ln BF(p < RQL : p >= RQL) after d of n, straight from Boost's beta
// distribution (in double: for the small cases searched exhaustively).
double direct_log_bf(const BetaShape& prior, double rql, std::int64_t n, std::int64_t d) {
    const boost::math::beta_distribution<double> before(prior.a, prior.b);
    const boost::math::beta_distribution<double> after(prior.a + static_cast<double>(d),
                                                       prior.b + static_cast<double>(n - d));
    const double prior_odds =
        boost::math::cdf(before, rql) / boost::math::cdf(boost::math::complement(before, rql));
    const double posterior_odds =
        boost::math::cdf(after, rql) / boost::math::cdf(boost::math::complement(after, rql));
    return std::log(posterior_odds / prior_odds);
}

// jaspAcceptanceSampling, tests/testthat/test-BayesianSampling.R, "planning
// table": AQL 5 %, RQL 15 %, the impartial prior with its mode at the AQL,
// BF >= 30, n up to 40: c = 0: n = 19, P(p < RQL | data) 0.9708, BF 33.2465;
// c = 1: n = 30, 0.9690, 31.2231; c = 2: n = 40, 0.9678, 30.0741. With n up
// to 50 the table goes on to c = 3: n = 50, BF 31.0849 (not published;
// computed independently for the project's reference values).
TEST(BayesPlans, ReproduceTheJaspPlanningTable) {
    BayesPlanProblem problem{impartial_prior(0.15, 0.05).shape, 0.05, 0.15, std::log(30.0), 40, 100};
    const BayesPlanSearch search = bayes_plans(problem);
    ASSERT_EQ(search.status, SearchStatus::found);
    EXPECT_NEAR(static_cast<double>(std::exp(search.prior.log_below_rql)), 0.5, 1e-15);
    const struct {
        std::int64_t c, n;
        double posterior, bf;
    } published[] = {{0, 19, 0.9708, 33.2465}, {1, 30, 0.9690, 31.2231}, {2, 40, 0.9678, 30.0741}};
    ASSERT_EQ(search.plans.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const BayesPlan& plan = search.plans[i];
        EXPECT_EQ(plan.c, published[i].c);
        EXPECT_EQ(plan.n, published[i].n);
        EXPECT_NEAR(static_cast<double>(std::exp(plan.posterior.log_below_rql)), published[i].posterior,
                    5e-5);
        EXPECT_NEAR(std::exp(plan.log_bayes_factors.below_rql), published[i].bf, 5e-5);
    }
    problem.max_n = 50;
    const BayesPlanSearch longer = bayes_plans(problem);
    ASSERT_EQ(longer.plans.size(), 4u);
    EXPECT_EQ(longer.plans[3].n, 50);
    EXPECT_NEAR(std::exp(longer.plans[3].log_bayes_factors.below_rql), 31.0849, 5e-5);
}

// Against every n: for each c the first n whose outcome d = c reaches the
// factor, and no plan for the first c without one.
TEST(BayesPlans, EqualAnExhaustiveSearchOverN) {
    const struct {
        BetaShape prior;
        double aql, rql, bf;
        std::int64_t max_n;
    } cases[] = {{{1.0, 1.0}, 0.05, 0.15, 30.0, 300},
                 {{1.24224703495, 5.60269366406}, 0.05, 0.15, 10.0, 300},
                 {{0.5, 12.0}, 0.01, 0.04, 100.0, 600},
                 {{3.0, 150.0}, 0.01, 0.03, 19.0, 800},
                 {{2.0, 2.0}, 0.2, 0.4, 3.0, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Beta(" << c.prior.a << ", " << c.prior.b << ") BF " << c.bf);
        const BayesPlanSearch search =
            bayes_plans(BayesPlanProblem{c.prior, c.aql, c.rql, std::log(c.bf), c.max_n, 1000});
        std::size_t row = 0;
        for (std::int64_t ac = 0; ac + 1 <= c.max_n; ++ac) {
            std::int64_t found = -1;
            for (std::int64_t n = ac + 1; n <= c.max_n && found < 0; ++n) {
                if (direct_log_bf(c.prior, c.rql, n, ac) >= std::log(c.bf)) found = n;
            }
            if (found < 0) break;
            ASSERT_LT(row, search.plans.size()) << "c " << ac;
            EXPECT_EQ(search.plans[row].c, ac);
            EXPECT_EQ(search.plans[row].n, found) << "c " << ac;
            // Every outcome up to c gives at least the factor asked.
            for (std::int64_t d = 0; d <= ac; ++d)
                EXPECT_GE(direct_log_bf(c.prior, c.rql, found, d), std::log(c.bf) - 1e-12);
            ++row;
        }
        EXPECT_EQ(row, search.plans.size());
        EXPECT_GT(row, 2u);
    }
}

// Samples up to 10^7, factors past the largest double.
TEST(BayesPlans, SearchUpToTenMillion) {
    const BetaShape uniform{1.0, 1.0};
    const BayesPlanSearch search =
        bayes_plans(BayesPlanProblem{uniform, 0.001, 0.002, std::log(1e6), 10'000'000, 3});
    ASSERT_EQ(search.plans.size(), 4u);
    for (const BayesPlan& plan : search.plans) {
        EXPECT_GE(plan.log_bayes_factors.below_rql, std::log(1e6));
        const BayesPlan one_less = bayes_evidence(
            BayesPlanProblem{uniform, 0.001, 0.002, std::log(1e6), 1, 0}, search.prior, plan.n - 1, plan.c);
        EXPECT_LT(one_less.log_bayes_factors.below_rql, std::log(1e6));
    }
    // A factor of e^1000 at a sample of millions: given in logs.
    const BayesPlanSearch huge = bayes_plans(BayesPlanProblem{uniform, 0.001, 0.002, 1000.0, 10'000'000, 0});
    ASSERT_EQ(huge.plans.size(), 1u);
    EXPECT_GE(huge.plans[0].log_bayes_factors.below_rql, 1000.0);
    EXPECT_GT(huge.plans[0].n, 100'000);
}

TEST(BayesPlans, EndWhereNoSampleReachesTheFactor) {
    const BayesPlanSearch none =
        bayes_plans(BayesPlanProblem{impartial_prior(0.15, 0.05).shape, 0.05, 0.15, std::log(30.0), 18, 10});
    EXPECT_EQ(none.status, SearchStatus::evidence_not_reached);
    EXPECT_TRUE(none.plans.empty());
    EXPECT_FALSE(is_bad_request(SearchStatus::evidence_not_reached));
    // max_c ends the table first.
    const BayesPlanSearch two =
        bayes_plans(BayesPlanProblem{impartial_prior(0.15, 0.05).shape, 0.05, 0.15, std::log(30.0), 1000, 1});
    EXPECT_EQ(two.plans.size(), 2u);
    const BayesPlanSearch bad = bayes_plans(BayesPlanProblem{{0.0, 1.0}, 0.05, 0.15, std::log(30.0), 100, 1});
    EXPECT_TRUE(is_bad_request(bad.status));
}

}  // namespace
}  // namespace varnoke::exact
