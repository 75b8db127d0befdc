#include "numerics/betai.hpp"

#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <limits>
#include <string>

#include "support/memory_streams.hpp"

namespace varnoke {
namespace {

using varnoke::testing::OutputText;

constexpr const char* kBadX = "Bad x in routine BETAI";
constexpr const char* kNoConvergence = "a or b too big, or ITMAX too small in BETACF.";

struct BetaiCase {
    double a;
    double b;
    double x;
    double expected;
    double tolerance;
};

const BetaiCase kBetaiCases[] = {
    {1.0, 1.0, 0.3, 0.3, 1e-11},     // I_x(1, 1) = x
    {2.0, 3.0, 0.4, 0.5248, 1e-10},  // P(at least 2 of 4 trials succeed), success 0.4
    {2.0, 2.0, 0.5, 0.5, 1e-10},     // x at the switch point 3/6: the complement branch
};

TEST(Betai, MatchesReferenceValues) {
    for (const auto& c : kBetaiCases) {
        OutputText messages;
        EXPECT_NEAR(BETAI(c.a, c.b, c.x, messages.stream()), c.expected, c.tolerance)
            << "a = " << c.a << ", b = " << c.b << ", x = " << c.x;
        EXPECT_EQ(messages.text(), "");
    }
}

TEST(Betai, UniformCaseCarriesTheLogGammaError) {
    // LOGGAM(1) and LOGGAM(2) are not exactly 0, so neither is the front factor's
    // beta function exactly 1.
    EXPECT_NE(BETAI(1.0, 1.0, 0.3), 0.3);
}

TEST(Betai, IsExactlyZeroAndOneAtTheEndsAndSilent) {
    const double shapes[] = {1.0, 2.0, 7.0, 49.0, 990.0, 50000.0};
    for (const double a : shapes) {
        for (const double b : shapes) {
            OutputText messages;
            EXPECT_EQ(BETAI(a, b, 0.0, messages.stream()), 0.0) << "a = " << a << ", b = " << b;
            EXPECT_EQ(BETAI(a, b, 1.0, messages.stream()), 1.0) << "a = " << a << ", b = " << b;
            EXPECT_EQ(messages.text(), "");
        }
    }
}

TEST(Betai, XOutsideTheUnitIntervalWritesOneMessageAndGivesZero) {
    const double bad_x[] = {-0.1, 1.5, std::nextafter(0.0, -1.0), std::nextafter(1.0, 2.0),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double x : bad_x) {
        OutputText messages;
        EXPECT_EQ(BETAI(3.0, 4.0, x, messages.stream()), 0.0) << "x = " << x;
        EXPECT_EQ(messages.text(), kBadX) << "x = " << x;
    }
}

TEST(Betai, MessageIsWrittenInPlaceWithoutLineEnd) {
    OutputText messages;
    std::fprintf(messages.stream(), "before|");
    BETAI(3.0, 4.0, -0.1, messages.stream());
    std::fprintf(messages.stream(), "|after");
    EXPECT_EQ(messages.text(), std::string("before|") + kBadX + "|after");
}

TEST(Betai, MessagesGoToStandardOutputByDefault) {
    ::testing::internal::CaptureStdout();
    BETAI(3.0, 4.0, 1.5);
    BETAI(50000.0, 50000.0, 0.4999);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(kBadX) + kNoConvergence);
}

TEST(Betai, BranchesDisagreeSlightlyAtTheSwitchPoint) {
    // For a = b = 1000 the switch point is 0.5: below it the fraction is taken
    // directly, at it through the complement, each good to the fraction's
    // tolerance, so the value steps down across the switch point.
    const double below = BETAI(1000.0, 1000.0, std::nextafter(0.5, 0.0));
    const double at = BETAI(1000.0, 1000.0, 0.5);
    EXPECT_NEAR(below, 0.50000004, 5e-9);
    EXPECT_NEAR(at, 0.49999996, 5e-9);
    EXPECT_GT(below, at);
}

TEST(Betai, AgreesWithExactIncompleteBetaOverWholeShapes) {
    // The continued fraction is accurate to about CF_TOL.
    for (int a = 1; a <= 300; a += 7) {
        for (int b = 1; b <= 300; b += 5) {
            for (int k = 1; k < 100; ++k) {
                const double x = k / 100.0;
                const double exact = boost::math::ibeta(static_cast<double>(a), static_cast<double>(b), x);
                ASSERT_NEAR(BETAI(a, b, x), exact, CF_TOL) << "a = " << a << ", b = " << b << ", x = " << x;
            }
        }
    }
}

struct IterationCase {
    double a;
    double b;
    double x;
    int min_iterations;
    int max_iterations;
    bool converged;
};

const IterationCase kIterationCases[] = {
    {10000.0, 10000.0, 0.4999, 60, 80, true},  // slow, but within the limit
    {50000.0, 50000.0, 0.4999, ITMAX, ITMAX, false},
};

TEST(Betacf, IterationCountsAndLimit) {
    for (const auto& c : kIterationCases) {
        OutputText messages;
        const BetacfResult result = BETACF_COUNTED(c.a, c.b, c.x, messages.stream());
        EXPECT_GE(result.iterations, c.min_iterations) << "a = " << c.a << ", x = " << c.x;
        EXPECT_LE(result.iterations, c.max_iterations) << "a = " << c.a << ", x = " << c.x;
        EXPECT_EQ(result.converged, c.converged) << "a = " << c.a << ", x = " << c.x;
        EXPECT_EQ(messages.text(), c.converged ? "" : kNoConvergence) << "a = " << c.a;
        EXPECT_EQ(BETACF(c.a, c.b, c.x, messages.stream()), result.value);
    }
}

TEST(Betacf, IsExactlyOneAfterOneIterationAtZero) {
    // At x = 0 every coefficient vanishes, so the first two convergents agree.
    for (const double a : {1.0, 2.0, 49.0, 50000.0}) {
        for (const double b : {1.0, 3.0, 990.0}) {
            const BetacfResult result = BETACF_COUNTED(a, b, 0.0);
            EXPECT_EQ(result.value, 1.0) << "a = " << a << ", b = " << b;
            EXPECT_EQ(result.iterations, 1) << "a = " << a << ", b = " << b;
            EXPECT_TRUE(result.converged);
        }
    }
}

TEST(Betai, IterationLimitWritesOnceAndKeepsTheLastApproximation) {
    OutputText slow;
    const double converged = BETAI(10000.0, 10000.0, 0.4999, slow.stream());
    EXPECT_EQ(slow.text(), "");
    EXPECT_NEAR(converged, boost::math::ibeta(10000.0, 10000.0, 0.4999), 1e-6);

    // After 100 iterations the fraction is not converged but already close:
    // the value of the last iteration is used, not a sentinel.
    OutputText limit;
    const double unconverged = BETAI(50000.0, 50000.0, 0.4999, limit.stream());
    EXPECT_EQ(limit.text(), kNoConvergence);
    EXPECT_NEAR(unconverged, boost::math::ibeta(50000.0, 50000.0, 0.4999), 1e-5);
}

}  // namespace
}  // namespace varnoke
