#include "numerics/fixed_effort/betai.hpp"

#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace varnoke::fixed_effort {
namespace {

struct BetaiCase {
    double a;
    double b;
    double x;
    double expected;
    double tolerance;
};

// Values known in closed form.
const BetaiCase kBetaiCases[] = {
    {1.0, 1.0, 0.3, 0.3, 1e-11},     // I_x(1, 1) = x
    {2.0, 3.0, 0.4, 0.5248, 1e-10},  // P(at least 2 of 4 trials succeed), success 0.4
    {2.0, 2.0, 0.5, 0.5, 1e-10},     // x at the switch point 3/6: the complement branch
};

TEST(Betai, MatchesClosedFormValues) {
    for (const auto& c : kBetaiCases) {
        const NumericsResult r = fixed_effort::BETAI(c.a, c.b, c.x);
        EXPECT_NEAR(r.value, c.expected, c.tolerance) << "a = " << c.a << ", b = " << c.b << ", x = " << c.x;
        EXPECT_TRUE(r.status.quiet());
    }
}

TEST(Betai, UniformCaseCarriesTheLogGammaError) {
    // LOGGAM(1) and LOGGAM(2) are not exactly 0, so neither is the front factor's
    // beta function exactly 1.
    EXPECT_NE(fixed_effort::BETAI(1.0, 1.0, 0.3).value, 0.3);
}

TEST(Betai, IsExactlyZeroAndOneAtTheEndsAndQuiet) {
    const double shapes[] = {1.0, 2.0, 7.0, 49.0, 990.0, 50000.0};
    for (const double a : shapes) {
        for (const double b : shapes) {
            const NumericsResult at_zero = fixed_effort::BETAI(a, b, 0.0);
            const NumericsResult at_one = fixed_effort::BETAI(a, b, 1.0);
            EXPECT_EQ(at_zero.value, 0.0) << "a = " << a << ", b = " << b;
            EXPECT_EQ(at_one.value, 1.0) << "a = " << a << ", b = " << b;
            EXPECT_TRUE(at_zero.status.quiet() && at_one.status.quiet());
        }
    }
}

TEST(Betai, XOutsideTheUnitIntervalCountsOneBadXAndGivesZero) {
    const double bad_x[] = {-0.1, 1.5, std::nextafter(0.0, -1.0), std::nextafter(1.0, 2.0),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double x : bad_x) {
        const NumericsResult r = fixed_effort::BETAI(3.0, 4.0, x);
        EXPECT_EQ(r.value, 0.0) << "x = " << x;
        EXPECT_EQ(r.status, (fixed_effort::NumericsStatus{0, 1})) << "x = " << x;
    }
}

TEST(Betai, EvaluatorAddsUpTheMessagesOfItsEvaluations) {
    fixed_effort::BetaiEvaluator cdf(50000.0, 50000.0);
    cdf(1.5);
    cdf(0.4999);
    cdf(0.3);
    cdf(-1.0);
    cdf(0.4999);
    EXPECT_EQ(cdf.status(), (fixed_effort::NumericsStatus{2, 2}));
}

TEST(Betai, MessagesAreListedBadXFirstWithTheirTexts) {
    std::vector<std::string> shown;
    fixed_effort::for_each_message(fixed_effort::NumericsStatus{2, 1},
                                   [&](const char* text) { shown.emplace_back(text); });
    const std::vector<std::string> expected = {"Bad x in routine BETAI",
                                               "a or b too big, or ITMAX too small in BETACF.",
                                               "a or b too big, or ITMAX too small in BETACF."};
    EXPECT_EQ(shown, expected);
}

TEST(Betai, BranchesDisagreeSlightlyAtTheSwitchPoint) {
    // For a = b = 1000 the switch point is 0.5: below it the fraction is taken
    // directly, at it through the complement, each good to the fraction's
    // tolerance, so the value steps down across the switch point.
    const double below = fixed_effort::BETAI(1000.0, 1000.0, std::nextafter(0.5, 0.0)).value;
    const double at = fixed_effort::BETAI(1000.0, 1000.0, 0.5).value;
    EXPECT_NEAR(below, 0.50000004, 5e-9);
    EXPECT_NEAR(at, 0.49999996, 5e-9);
    EXPECT_GT(below, at);
}

// The bounds that the header states: CF_TOL absolute, 2 CF_TOL relative,
// against Boost.Math's ibeta in long double.
TEST(Betai, WithinItsAbsoluteAndRelativeBoundsOverWholeShapes) {
    for (int a = 1; a <= 300; a += 7) {
        for (int b = 1; b <= 300; b += 5) {
            for (int k = 1; k < 100; ++k) {
                const double x = k / 100.0;
                const long double exact = boost::math::ibeta(
                    static_cast<long double>(a), static_cast<long double>(b), static_cast<long double>(x));
                const double value = fixed_effort::BETAI(a, b, x).value;
                const long double error = std::fabs(static_cast<long double>(value) - exact);
                ASSERT_LE(error, fixed_effort::CF_TOL) << "a = " << a << ", b = " << b << ", x = " << x;
                if (exact > std::numeric_limits<double>::min()) {
                    ASSERT_LE(error / exact, 2.0 * fixed_effort::CF_TOL)
                        << "a = " << a << ", b = " << b << ", x = " << x;
                }
            }
        }
    }
}

struct IterationCase {
    double a;
    double b;
    double x;
    int iterations;
    bool converged;
};

// The slow case near the switch point of a large, balanced shape, and one
// beyond the limit.
const IterationCase kIterationCases[] = {
    {10000.0, 10000.0, 0.4999, 68, true},
    {50000.0, 50000.0, 0.4999, fixed_effort::ITMAX, false},
};

TEST(Betacf, IterationCountsAndLimit) {
    for (const auto& c : kIterationCases) {
        const BetacfResult result = BETACF(c.a, c.b, c.x);
        EXPECT_EQ(result.iterations, c.iterations) << "a = " << c.a << ", x = " << c.x;
        EXPECT_EQ(result.converged, c.converged) << "a = " << c.a << ", x = " << c.x;
    }
}

TEST(Betacf, IsExactlyOneAfterOneIterationAtZero) {
    // At x = 0 every coefficient vanishes, so the first two convergents agree.
    for (const double a : {1.0, 2.0, 49.0, 50000.0}) {
        for (const double b : {1.0, 3.0, 990.0}) {
            const BetacfResult result = BETACF(a, b, 0.0);
            EXPECT_EQ(result.value, 1.0) << "a = " << a << ", b = " << b;
            EXPECT_EQ(result.iterations, 1) << "a = " << a << ", b = " << b;
            EXPECT_TRUE(result.converged);
        }
    }
}

TEST(Betai, IterationLimitCountsOnceAndKeepsTheLastApproximation) {
    const NumericsResult slow = fixed_effort::BETAI(10000.0, 10000.0, 0.4999);
    EXPECT_TRUE(slow.status.quiet());
    EXPECT_NEAR(slow.value, boost::math::ibeta(10000.0, 10000.0, 0.4999), 1e-6);

    // After 100 iterations the fraction is not converged but already close:
    // the value of the last iteration is used, not a sentinel.
    const NumericsResult limit = fixed_effort::BETAI(50000.0, 50000.0, 0.4999);
    EXPECT_EQ(limit.status, (fixed_effort::NumericsStatus{1, 0}));
    EXPECT_NEAR(limit.value, boost::math::ibeta(50000.0, 50000.0, 0.4999), 1e-5);
}

}  // namespace
}  // namespace varnoke::fixed_effort
