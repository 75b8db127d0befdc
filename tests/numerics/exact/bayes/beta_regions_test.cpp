// The regions and Bayes factors: the JASP module's reference values computed
// with mpmath at 85 digits (among them cases whose probabilities underflow in
// double), its default case, Bayes factors against a direct numerical
// integration of the hypotheses' marginal likelihoods, and narrow middle
// regions against the integral of the density.
#include "numerics/exact/bayes/beta_regions.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>

namespace varnoke::exact {
namespace {

BayesFactors factors_after(double a, double b, double aql, double rql, double n, double d) {
    return log_bayes_factors(beta_regions(a, b, aql, rql), beta_regions(a + d, b + n - d, aql, rql));
}

// hrgodmann/jaspAcceptanceSampling (a development fork of the JASP module),
// commit 560f40a, tests/testthat/fixtures/bayesian-log-bf-reference.csv:
// natural-log Bayes factors at 85 digits (bayesian-log-bf-provenance.json),
// rounded here to 10 decimals: p < RQL : p >= RQL, and good (p < AQL),
// middle and bad (p >= RQL) against each other.
TEST(BayesFactors, MatchTheJaspReferenceValues) {
    const struct {
        const char* name;
        double a, b, aql, rql, n, d;
        double log_bf, good_bad, good_middle, middle_bad;
    } cases[] = {
        {"closed_beta1_100", 1, 100, 0.05, 0.5, 1, 0, 0.6931471806, 0.6934449258, 0.0515910396, 0.6418538862},
        {"closed_beta100_1", 100, 1, 0.05, 0.5, 1, 1, -0.6931471806, -2.9957322736, -2.3025850930,
         -0.6931471806},
        {"default", 1.24224703495, 5.60269366406, 0.05, 0.15, 30, 0, 5.2408576118, 6.1015629864, 1.9722034978,
         4.1293594886},
        {"u_shape_left", 0.2, 0.3, 1e-6, 2e-6, 5, 0, 0.9085710523, 0.9085718856, 0.0000064375, 0.9085654481},
        {"sharp_narrow_middle", 150, 250, 0.374999, 0.375001, 200, 70, 0.6776207037, 0.6776309908,
         0.1710572296, 0.5065737612},
        {"skew_narrow_middle", 0.1, 10, 0.5, 0.500001, 100, 0, 71.4031032078, 71.4031032083, 69.0709011600,
         2.3322020483},
        {"uniform_all_good", 1, 1, 1e-6, 2e-6, 10000, 0, 9.2204570470, 9.2254445520, 0.0100000100,
         9.2154445420},
        {"uniform_all_bad", 1, 1, 0.999998, 0.999999, 10000, 10000, -9.2154445370, -9.2254445520,
         -9.2154445420, -0.0100000100},
        {"large_shapes_left", 10000, 10000, 1e-6, 2e-6, 10000, 10000, -125991.7016407641, -132923.1734458637,
         -6931.4718050996, -125991.7016407641},
        {"fractional_far_left", 10000.5, 9999.5, 0.009999, 0.01, 1, 0, 0.6831478662, 0.6831488762,
         0.0000016072, 0.6831472690},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BayesFactors f = factors_after(c.a, c.b, c.aql, c.rql, c.n, c.d);
        const auto tolerance = [](double v) { return 6e-11 + 1e-13 * std::fabs(v); };
        EXPECT_NEAR(f.below_rql, c.log_bf, tolerance(c.log_bf));
        EXPECT_NEAR(f.below_aql_vs_above_rql, c.good_bad, tolerance(c.good_bad));
        EXPECT_NEAR(f.below_aql_vs_between, c.good_middle, tolerance(c.good_middle));
        EXPECT_NEAR(f.between_vs_above_rql, c.middle_bad, tolerance(c.middle_bad));
    }
}

// No data leave the posterior at the prior: every factor is exactly 1 (the
// fixture's tiny_shapes_zero_data and large_shapes_zero_data).
TEST(BayesFactors, AreOneWithoutData) {
    for (const auto& [a, b] : {std::pair{1e-12, 1e-12}, {10000.0, 10000.0}, {0.5, 3.0}}) {
        for (const auto& [aql, rql] : {std::pair{0.01, 0.05}, {0.4, 0.6}, {1e-6, 0.5}}) {
            const BayesFactors f = factors_after(a, b, aql, rql, 0, 0);
            EXPECT_EQ(f.below_rql, 0.0);
            EXPECT_EQ(f.below_aql_vs_above_rql, 0.0);
            EXPECT_EQ(f.below_aql_vs_between, 0.0);
            EXPECT_EQ(f.between_vs_above_rql, 0.0);
        }
    }
}

// The JASP default: prior and posterior (n = 30, d = 0) region logs from the
// same fixture; BF 188.832 and P(p < RQL | data) 0.994732 from
// jaspAcceptanceSampling, tests/testthat/test-BayesianSampling.R, "inference
// decision table".
TEST(BetaRegions, MatchTheJaspDefaultCase) {
    const double a = 1.24224703495, b = 5.60269366406;
    const BetaRegions prior = beta_regions(a, b, 0.05, 0.15);
    EXPECT_NEAR(static_cast<double>(prior.log_below_aql), -1.8031015910, 6e-11);
    EXPECT_NEAR(static_cast<double>(prior.log_between), -1.0929891072, 6e-11);
    EXPECT_NEAR(static_cast<double>(prior.log_above_rql), -0.6931471806, 6e-11);
    const BetaRegions posterior = beta_regions(a, b + 30, 0.05, 0.15);
    EXPECT_NEAR(static_cast<double>(posterior.log_below_aql), -0.2545307761, 6e-11);
    EXPECT_NEAR(static_cast<double>(posterior.log_between), -1.5166217902, 6e-11);
    EXPECT_NEAR(static_cast<double>(posterior.log_above_rql), -5.2461393521, 6e-11);
    EXPECT_NEAR(std::exp(log_bayes_factors(prior, posterior).below_rql), 188.832, 5e-4);
    EXPECT_NEAR(static_cast<double>(std::exp(posterior.log_below_rql)), 0.994732, 5e-7);
}

// The marginal likelihood of the data under a hypothesis H is the integral
// of the likelihood p^d (1 - p)^(n - d) against the prior restricted to H;
// the Bayes factor is the ratio of two of them. Integrated here with
// tanh-sinh quadrature (which takes a density's pole at an end in its
// stride), split at the likelihood's peak.
double marginal(double a, double b, double n, double d, double low, double high) {
    const boost::math::beta_distribution<double> prior(a, b);
    const auto integrand = [&](double p) {
        return std::pow(p, d) * std::pow(1.0 - p, n - d) * boost::math::pdf(prior, p);
    };
    const double peak = std::clamp(d / n, low, high);
    double total = 0.0;
    for (const auto& [from, to] : {std::pair{low, peak}, {peak, high}}) {
        if (!(to > from)) continue;
        boost::math::quadrature::tanh_sinh<double> integrator;
        total += integrator.integrate(integrand, from, to, 1e-13);
    }
    const double mass = boost::math::cdf(prior, high) - boost::math::cdf(prior, low);
    return total / mass;
}

TEST(BayesFactors, EqualRatiosOfIntegratedMarginalLikelihoods) {
    const struct {
        double a, b, aql, rql, n, d;
    } cases[] = {{1.24224703495, 5.60269366406, 0.05, 0.15, 30, 0},
                 {1, 1, 0.05, 0.15, 30, 2},
                 {2, 8, 0.01, 0.1, 50, 3},
                 {0.5, 0.5, 0.02, 0.2, 20, 1},
                 {4, 200, 0.005, 0.03, 120, 1},
                 {1, 13.513407, 0.01, 0.05, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Beta(" << c.a << ", " << c.b << "), " << c.d << " in " << c.n);
        const double good = marginal(c.a, c.b, c.n, c.d, 0.0, c.aql);
        const double middle = marginal(c.a, c.b, c.n, c.d, c.aql, c.rql);
        const double bad = marginal(c.a, c.b, c.n, c.d, c.rql, 1.0);
        const double below_rql = marginal(c.a, c.b, c.n, c.d, 0.0, c.rql);
        const BayesFactors f = factors_after(c.a, c.b, c.aql, c.rql, c.n, c.d);
        EXPECT_NEAR(f.below_rql, std::log(below_rql / bad), 1e-9);
        EXPECT_NEAR(f.below_aql_vs_above_rql, std::log(good / bad), 1e-9);
        EXPECT_NEAR(f.below_aql_vs_between, std::log(good / middle), 1e-9);
        EXPECT_NEAR(f.between_vs_above_rql, std::log(middle / bad), 1e-9);
    }
}

// A narrow middle region keeps its digits on either side of the median and
// across it: against the integral of the density over it.
TEST(BetaRegions, NarrowMiddleRegionsKeepTheirDigits) {
    const struct {
        double a, b, aql, rql;
    } cases[] = {{220, 380, 0.374999, 0.375001}, {220, 380, 0.2, 0.200001}, {220, 380, 0.6, 0.600001},
                 {0.1, 110, 0.5, 0.500001},      {50, 50, 0.4999, 0.5001},  {3, 7, 0.1, 0.1000000001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Beta(" << c.a << ", " << c.b << ") on " << c.aql << " ... " << c.rql);
        const boost::math::beta_distribution<double> beta(c.a, c.b);
        const double integral = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
            [&](double p) { return boost::math::pdf(beta, p); }, c.aql, c.rql, 5, 1e-15);
        ASSERT_GT(integral, 0.0);
        const BetaRegions r = beta_regions(c.a, c.b, c.aql, c.rql);
        EXPECT_NEAR(static_cast<double>(r.log_between), std::log(integral), 1e-9);
        // The three regions make up the whole.
        EXPECT_NEAR(static_cast<double>(std::exp(r.log_below_aql) + std::exp(r.log_between) +
                                        std::exp(r.log_above_rql)),
                    1.0, 1e-15);
    }
}

TEST(BetaRegions, AreUndefinedOutsideTheirDomain) {
    for (const auto& [a, b, aql, rql] : {std::tuple{0.0, 1.0, 0.1, 0.2},
                                         {1.0, 1.0, 0.2, 0.1},
                                         {1.0, 1.0, 0.0, 0.1},
                                         {1.0, 1.0, 0.1, 1.0},
                                         {-2.0, 1.0, 0.1, 0.2}}) {
        const BetaRegions r = beta_regions(a, b, aql, rql);
        EXPECT_TRUE(std::isnan(r.log_below_aql) && std::isnan(r.log_between) && std::isnan(r.log_above_rql));
    }
}

}  // namespace
}  // namespace varnoke::exact
