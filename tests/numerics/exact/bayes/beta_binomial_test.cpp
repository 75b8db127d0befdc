// The beta-binomial quantities against exact rational sums
// (data/exact_beta_binomial.py): the lot's regions and mean, whole supports,
// and classical plans seen through the prior; the JASP module's lot
// probabilities; lots far beyond exact arithmetic (10^7 units, regions of
// e^-9700) against the totals they must keep; the prior predictive
// acceptance and the regions given each decision against a simulation.
#include "numerics/exact/bayes/beta_binomial.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <cmath>
#include <limits>
#include <random>

#include "reference_data.hpp"

namespace varnoke::exact {
namespace {

constexpr double NEG_INF = -std::numeric_limits<double>::infinity();

void expect_log_near(long double value, double reference) {
    if (reference == NEG_INF) {
        EXPECT_EQ(value, -INFINITY);
        return;
    }
    EXPECT_NEAR(static_cast<double>(value), reference, 1e-13 * std::fabs(reference) + 1e-14);
}

TEST(PredictiveLot, EqualsExactRationalSums) {
    const auto rows = testing::read_table("beta_binomial_lot.tsv");
    ASSERT_EQ(rows.size(), 48u);
    for (const auto& r : rows) {
        const auto m = static_cast<std::int64_t>(r[0]);
        const double alpha = r[1], beta = r[2];
        const auto found = static_cast<std::int64_t>(r[3]);
        SCOPED_TRACE(::testing::Message() << "M=" << m << " Beta(" << alpha << ", " << beta << ") found "
                                          << found << " regions " << r[4] << ", " << r[5]);
        const LotPrediction lot = predict_lot(m, alpha, beta, found, static_cast<std::int64_t>(r[4]),
                                              static_cast<std::int64_t>(r[5]), 1000, 0.0);
        expect_log_near(lot.log_good, r[6]);
        expect_log_near(lot.log_between, r[7]);
        expect_log_near(lot.log_bad, r[8]);
        EXPECT_NEAR(lot.mean, r[9], 1e-13 * r[9]);
        // Every count, each its own class.
        EXPECT_EQ(lot.first, found);
        EXPECT_EQ(lot.last, found + m);
        EXPECT_EQ(lot.class_width, 1);
    }
}

TEST(PredictiveLot, ListsEveryCountWithItsExactProbability) {
    const auto rows = testing::read_table("beta_binomial_pmf.tsv");
    ASSERT_GT(rows.size(), 400u);
    for (const auto& r : rows) {
        const auto m = static_cast<std::int64_t>(r[0]), k = static_cast<std::int64_t>(r[3]);
        SCOPED_TRACE(::testing::Message() << "M=" << m << " Beta(" << r[1] << ", " << r[2] << ") k=" << k);
        EXPECT_NEAR(static_cast<double>(log_beta_binomial_pmf(k, m, r[1], r[2])), r[4],
                    1e-12 * std::fabs(r[4]) + 1e-13);
        const LotPrediction lot = predict_lot(m, r[1], r[2], 0, 0, 0, 1000, 0.0);
        ASSERT_EQ(lot.classes.size(), static_cast<std::size_t>(m + 1));
        EXPECT_NEAR(std::log(lot.classes[static_cast<std::size_t>(k)]), r[4],
                    1e-12 * std::fabs(r[4]) + 1e-13);
    }
}

// jaspAcceptanceSampling, tests/testthat/test-BayesianSampling.R, "inference
// decision table": impartial prior of AQL 5 %, RQL 15 %, n = 30, d = 0,
// N = 100: the lot holds at most 5 nonconforming units with 0.889, 6 to 15
// with 0.110, more than 15 with 0.001 (as printed, three decimals).
TEST(PredictiveLot, ReproducesTheJaspLotProbabilities) {
    const LotPrediction lot = predict_lot(70, 1.24224703495, 5.60269366406 + 30, 0, 5, 15, 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(std::exp(lot.log_good)), 0.889, 5e-4);
    EXPECT_NEAR(static_cast<double>(std::exp(lot.log_between)), 0.110, 5e-4);
    EXPECT_NEAR(static_cast<double>(std::exp(lot.log_bad)), 0.001, 5e-4);
}

// Lots beyond exact rational arithmetic: the regions and the classes each
// sum to 1, the mean is alpha / (alpha + beta) of the units not inspected,
// and a region of e^-9700 is given in logs.
TEST(PredictiveLot, LargeLotsKeepTheirTotals) {
    const struct {
        std::int64_t m;
        double alpha, beta;
        std::int64_t found, good, bad;
    } cases[] = {{9'999'970, 1.24224703495, 35.60269366406, 0, 500'000, 1'500'000},
                 {20'000'000, 100'001.33, 9'900'067.2, 100'000, 150'000, 450'000},
                 {2'000'000, 0.5, 0.5, 3, 100'000, 1'900'000},
                 {5'000'000, 2.0, 0.7, 1, 4'000'000, 4'900'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "M=" << c.m << " Beta(" << c.alpha << ", " << c.beta << ")");
        const LotPrediction lot = predict_lot(c.m, c.alpha, c.beta, c.found, c.good, c.bad, 100, 1e-12);
        const long double total = std::exp(lot.log_good) + std::exp(lot.log_between) + std::exp(lot.log_bad);
        EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-14);
        double classes = 0.0;
        for (const double p : lot.classes)
            classes += p;
        EXPECT_NEAR(classes, 1.0, 2e-12);
        EXPECT_LE(lot.classes.size(), 100u);
        EXPECT_NEAR(lot.mean,
                    static_cast<double>(c.found) + static_cast<double>(c.m) * c.alpha / (c.alpha + c.beta),
                    1e-12 * lot.mean);
        EXPECT_TRUE(std::isfinite(static_cast<double>(lot.log_good)));
        EXPECT_TRUE(std::isfinite(static_cast<double>(lot.log_bad)));
    }
    // p is about 1 % after 100,000 in 10^7: at most 50,000 more among
    // 2 * 10^7 (0.25 %) is far in the lower tail, more than 350,000 (1.75 %)
    // far in the upper one.
    const LotPrediction far =
        predict_lot(20'000'000, 100'001.33, 9'900'067.2, 100'000, 150'000, 450'000, 100, 1e-12);
    EXPECT_LT(far.log_good, -9000.0L);
    EXPECT_LT(far.log_bad, -4000.0L);
}

// The table keeps the counts between two tails of at most 1e-12 each, as
// few as that allows, in classes of equal width; the tails summed here from
// the probabilities of single counts.
TEST(PredictiveLot, TrimsItsTableToTheCountsThatCarryTheProbability) {
    const std::int64_t m = 20'000;
    const double alpha = 300.0, beta = 30'000.0, tail = 1e-12;
    const LotPrediction lot = predict_lot(m, alpha, beta, 7, 100, 300, 50, tail);
    const std::int64_t first = lot.first - 7, last = lot.last - 7;
    ASSERT_GT(first, 0);
    ASSERT_LT(last, m);
    const auto probability = [&](std::int64_t k) {
        return static_cast<double>(std::exp(log_beta_binomial_pmf(k, m, alpha, beta)));
    };
    double below = 0.0, above = 0.0;
    for (std::int64_t k = 0; k < first; ++k)
        below += probability(k);
    for (std::int64_t k = last + 1; k <= m; ++k)
        above += probability(k);
    EXPECT_LE(below, tail);
    EXPECT_GT(below + probability(first), tail);
    EXPECT_LE(above, tail);
    EXPECT_GT(above + probability(last), tail);
    EXPECT_EQ(lot.class_width, (last - first + 1 + 49) / 50);
    EXPECT_EQ(lot.classes.size(),
              static_cast<std::size_t>((last - first + lot.class_width) / lot.class_width));
    double first_class = 0.0;
    for (std::int64_t k = first; k < first + lot.class_width; ++k)
        first_class += probability(k);
    EXPECT_NEAR(lot.classes.front(), first_class, 1e-12 * first_class);
}

TEST(PredictiveLot, IsUndefinedOutsideItsDomain) {
    EXPECT_TRUE(std::isnan(static_cast<double>(predict_lot(10, 0.0, 1.0, 0, 1, 2, 10, 0.0).log_good)));
    EXPECT_TRUE(std::isnan(static_cast<double>(predict_lot(10, 1.0, 1.0, 0, 3, 2, 10, 0.0).log_good)));
    EXPECT_TRUE(std::isnan(static_cast<double>(predict_lot(-1, 1.0, 1.0, 0, 1, 2, 10, 0.0).log_good)));
    EXPECT_TRUE(predict_lot(10, 1.0, 1.0, 0, 1, 2, 0, 0.0).classes.empty());
}

TEST(PlanThroughPrior, EqualsExactRationalSums) {
    const auto rows = testing::read_table("plan_through_prior.tsv");
    ASSERT_EQ(rows.size(), 48u);
    for (const auto& r : rows) {
        const auto n = static_cast<std::int64_t>(r[0]), c = static_cast<std::int64_t>(r[1]);
        SCOPED_TRACE(::testing::Message() << "plan " << n << "/" << c << " Beta(" << r[2] << ", " << r[3]
                                          << ") AQL " << r[4] << " RQL " << r[5]);
        const PlanThroughPrior plan = plan_through_prior(n, c, r[2], r[3], r[4], r[5]);
        expect_log_near(plan.log_accept, r[6]);
        expect_log_near(plan.log_reject, r[7]);
        expect_log_near(plan.accepted.log_below_aql, r[8]);
        expect_log_near(plan.accepted.log_between, r[9]);
        expect_log_near(plan.accepted.log_above_rql, r[10]);
        expect_log_near(plan.accepted.log_below_rql, r[11]);
        expect_log_near(plan.rejected.log_below_aql, r[12]);
        expect_log_near(plan.rejected.log_between, r[13]);
        expect_log_near(plan.rejected.log_above_rql, r[14]);
        expect_log_near(plan.rejected.log_below_rql, r[15]);
    }
}

// The prior predictive: draw p from the prior, then the sample from p; the
// share of samples accepted, and the share of p below the AQL and at or above
// the RQL among the accepted and the rejected, within four standard errors.
TEST(PlanThroughPrior, AgreesWithASimulationOfPriorAndSample) {
    const struct {
        double a, b;
        std::int64_t n, c;
        double aql, rql;
    } cases[] = {{1.24224703495, 5.60269366406, 50, 1, 0.05, 0.15},
                 {1.0, 1.0, 19, 0, 0.05, 0.15},
                 {0.5, 20.0, 200, 3, 0.01, 0.05},
                 {4.0, 400.0, 2000, 12, 0.005, 0.02}};
    std::mt19937_64 random(20240611);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Beta(" << c.a << ", " << c.b << ") plan " << c.n << "/" << c.c);
        std::gamma_distribution<double> ga(c.a, 1.0), gb(c.b, 1.0);
        constexpr int DRAWS = 400'000;
        int accepted = 0, good_accepted = 0, bad_accepted = 0, good_rejected = 0, bad_rejected = 0;
        for (int i = 0; i < DRAWS; ++i) {
            const double x = ga(random), y = gb(random);
            const double p = x / (x + y);
            std::binomial_distribution<std::int64_t> sample(c.n, p);
            const bool accept = sample(random) <= c.c;
            accepted += accept;
            (accept ? good_accepted : good_rejected) += p < c.aql;
            (accept ? bad_accepted : bad_rejected) += p >= c.rql;
        }
        const PlanThroughPrior plan = plan_through_prior(c.n, c.c, c.a, c.b, c.aql, c.rql);
        const auto near = [](double share, int count, long double log_p) {
            const double p = static_cast<double>(std::exp(log_p));
            EXPECT_NEAR(share, p, 4.0 * std::sqrt(p * (1.0 - p) / count) + 1e-12);
        };
        const int rejected = DRAWS - accepted;
        near(double(accepted) / DRAWS, DRAWS, plan.log_accept);
        near(double(good_accepted) / accepted, accepted, plan.accepted.log_below_aql);
        near(double(bad_accepted) / accepted, accepted, plan.accepted.log_above_rql);
        near(double(good_rejected) / rejected, rejected, plan.rejected.log_below_aql);
        near(double(bad_rejected) / rejected, rejected, plan.rejected.log_above_rql);
    }
}

// Under the uniform prior every count d of a sample of n is equally likely
// before it is drawn (the beta-binomial with a = b = 1), so a plan accepts
// with (c + 1)/(n + 1).
TEST(PlanThroughPrior, AcceptsUnderTheUniformPriorWithTheShareOfCounts) {
    for (const auto& [n, c] :
         {std::pair<std::int64_t, std::int64_t>{125, 3}, {1, 0}, {2000, 17}, {10'000'000, 99'999}}) {
        const PlanThroughPrior plan = plan_through_prior(n, c, 1.0, 1.0, 0.01, 0.05);
        const double share = static_cast<double>(c + 1) / static_cast<double>(n + 1);
        EXPECT_NEAR(static_cast<double>(std::exp(plan.log_accept)), share, 1e-12 * share) << n << "/" << c;
        EXPECT_NEAR(static_cast<double>(std::exp(plan.log_reject)), 1.0 - share, 1e-12) << n << "/" << c;
    }
}

// A sample of 10^7: the sums run over every outcome and stay whole.
TEST(PlanThroughPrior, HandlesSamplesOfTenMillion) {
    const PlanThroughPrior plan = plan_through_prior(10'000'000, 100'000, 1.3326, 67.196, 0.005, 0.015);
    const long double decisions = std::exp(plan.log_accept) + std::exp(plan.log_reject);
    EXPECT_NEAR(static_cast<double>(decisions), 1.0, 5e-12);
    for (const BetaRegions* r : {&plan.accepted, &plan.rejected}) {
        const long double whole =
            std::exp(r->log_below_aql) + std::exp(r->log_between) + std::exp(r->log_above_rql);
        EXPECT_NEAR(static_cast<double>(whole), 1.0, 5e-12);
    }
    // Accepting means p was below about 1 %: far from the RQL.
    EXPECT_LT(plan.accepted.log_above_rql, -4000.0L);
    EXPECT_TRUE(std::isfinite(static_cast<double>(plan.accepted.log_above_rql)));
    // A plan that cannot reject.
    const PlanThroughPrior always = plan_through_prior(10, 10, 1.0, 1.0, 0.05, 0.15);
    EXPECT_EQ(always.log_accept, 0.0L);
    EXPECT_EQ(always.log_reject, -INFINITY);
    EXPECT_TRUE(std::isnan(static_cast<double>(always.rejected.log_below_aql)));
}

}  // namespace
}  // namespace varnoke::exact
