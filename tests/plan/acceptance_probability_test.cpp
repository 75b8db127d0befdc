// The forward binomial sum against Boost.Math's binomial distribution, which
// serves as the exact oracle, over plans from n = 1 to the search bound.
#include "plan/acceptance_probability.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <cstdint>

#include "plan/binomial_pmf.hpp"
#include "plan/deviance_term.hpp"
#include "plan/stirling_error.hpp"

namespace varnoke::plan {
namespace {

// The summed tail is accurate relatively; the complement of a tail near 1 is
// accurate absolutely, to rounding in 1 - tail.
constexpr double TAIL_RELATIVE_TOLERANCE = 1e-12;
constexpr double ABSOLUTE_TOLERANCE = 4e-16;

struct Case {
    std::int32_t n;
    std::int32_t ac;
    double p;
};

// Small and large plans; ac below, at and above the mean n p; probabilities
// from the deep tails to near 1; the plans that published designs give.
constexpr Case CASES[] = {
    {1, 0, 0.3},
    {2, 1, 0.5},
    {10, 0, 0.01},
    {10, 9, 0.99},
    {50, 2, 0.01655},
    {50, 2, 0.05312},
    {50, 2, 0.12061},
    {50, 2, 0.5},
    {80, 7, 0.05},
    {80, 7, 0.15},
    {144, 4, 0.01},
    {144, 4, 0.05},
    {132, 3, 0.01},
    {132, 3, 0.05},
    {100, 50, 0.5},
    {100, 49, 0.5},
    {1000, 3, 0.02},
    {1000, 30, 0.03},
    {1000, 31, 0.03},
    {1000, 990, 0.99},
    {20353, 2135, 0.10},
    {20353, 2135, 0.11},
    {38096, 34382, 0.90},
    {52175, 21130, 0.40},
    {52175, 21130, 0.41},
    {100000, 10, 0.0002},
    {100000, 40000, 0.4},
    {100000, 49500, 0.5},
    {100000, 99999, 0.9999},
    {100000, 5, 0.00001},
};

TEST(AcceptanceProbability, MatchesTheExactBinomialDistribution) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " ac=" << c.ac << " p=" << c.p);
        const boost::math::binomial_distribution<double> x(c.n, c.p);
        const double lower = boost::math::cdf(x, c.ac);
        const double upper = boost::math::cdf(boost::math::complement(x, c.ac));
        const double got = acceptance_probability(c.n, c.ac, c.p);
        // Whichever tail is the smaller one is matched relatively.
        if (lower <= upper) {
            EXPECT_NEAR(got, lower, lower * TAIL_RELATIVE_TOLERANCE + 1e-300);
        } else {
            EXPECT_NEAR(1.0 - got, upper, upper * TAIL_RELATIVE_TOLERANCE + ABSOLUTE_TOLERANCE);
        }
    }
}

TEST(AcceptanceProbability, BoundsOfItsArguments) {
    EXPECT_EQ(acceptance_probability(50, -1, 0.1), 0.0);
    EXPECT_EQ(acceptance_probability(50, 50, 0.1), 1.0);
    EXPECT_EQ(acceptance_probability(50, 2, 0.0), 1.0);
    EXPECT_EQ(acceptance_probability(50, 2, 1.0), 0.0);
    EXPECT_EQ(acceptance_probability(50, 49, 1.0), 0.0);
}

// The sum changes from the lower to the upper tail where ac crosses n p; the
// two sides must agree there and the curve must fall in p throughout.
TEST(AcceptanceProbability, ContinuousAndFallingAcrossTheTailSwitch) {
    const std::int32_t n = 1000;
    const std::int32_t ac = 300;
    const double at_switch = 0.3;  // n p = ac
    const double below = std::nextafter(at_switch, 0.0);
    EXPECT_NEAR(acceptance_probability(n, ac, below), acceptance_probability(n, ac, at_switch), 1e-14);
    double previous = 1.0;
    for (int i = 1; i < 1000; ++i) {
        const double pa = acceptance_probability(n, ac, i / 1000.0);
        EXPECT_LE(pa, previous) << "p=" << i / 1000.0;
        previous = pa;
    }
}

TEST(BinomialPmf, MatchesTheExactProbabilities) {
    const Case cases[] = {{1, 0, 0.3},       {1, 1, 0.3},          {16, 7, 0.4},           {36, 1, 0.02},
                          {100, 0, 0.05},    {100, 100, 0.95},     {1000, 500, 0.5},       {1000, 3, 0.2},
                          {100000, 1, 1e-5}, {100000, 40123, 0.4}, {100000, 99990, 0.9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " k=" << c.ac << " p=" << c.p);
        const double exact = boost::math::pdf(boost::math::binomial_distribution<double>(c.n, c.p), c.ac);
        EXPECT_NEAR(binomial_pmf(c.ac, c.n, c.p), exact, exact * 1e-13);
    }
}

// Both helpers switch method at a threshold; each side is checked against
// the definition in long double.
TEST(StirlingError, MatchesTheDefinitionOnBothSidesOfTheSeries) {
    for (const double k : {1.0, 2.0, 7.0, 15.0, 16.0, 35.0, 36.0, 80.0, 81.0, 500.0, 501.0, 1e5}) {
        const long double kl = k;
        const long double exact = boost::math::lgamma(kl + 1.0L) - (kl + 0.5L) * std::log(kl) + kl -
                                  0.918938533204672741780329736406L;
        // The long double definition loses about 1e-19 of ln(k!) itself to cancellation.
        const double oracle_error = 1e-18 * (k + 1.0) * std::log(k + 1.0);
        EXPECT_NEAR(stirling_error(k), static_cast<double>(exact),
                    std::fabs(static_cast<double>(exact)) * 1e-12 + oracle_error)
            << "k=" << k;
    }
}

TEST(DevianceTerm, MatchesTheDefinitionInsideAndOutsideTheSeriesBand) {
    const struct {
        double x, m;
    } cases[] = {{10.0, 10.0},       {10.0, 10.5}, {10.0, 12.0}, {10.0, 12.3},
                 {40000.0, 40010.0}, {3.0, 50.0},  {0.5, 1e-3}};
    for (const auto& c : cases) {
        const long double x = c.x;
        const long double m = c.m;
        const long double exact = x * std::log(x / m) + m - x;
        EXPECT_NEAR(deviance_term(c.x, c.m), static_cast<double>(exact),
                    static_cast<double>(std::fabs(exact)) * 1e-9 + 1e-300)
            << "x=" << c.x << " m=" << c.m;
        EXPECT_GE(deviance_term(c.x, c.m), 0.0);
    }
}

}  // namespace
}  // namespace varnoke::plan
