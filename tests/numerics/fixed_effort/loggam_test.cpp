#include "numerics/fixed_effort/loggam.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace varnoke::fixed_effort {
namespace {

struct LoggamCase {
    double x;
    double expected;
    double tolerance;
};

// Known values of ln Gamma (9! = 362880, Gamma(1/2) = sqrt(pi)), and the
// series' own error at whole numbers, measured:
// LOGGAM(1) and LOGGAM(2) are near -3.4e-11 and -7.8e-11, not 0.
const LoggamCase kLoggamCases[] = {
    {1.0, -3.4e-11, 0.05e-11},
    {2.0, -7.8e-11, 0.05e-11},
    {10.0, std::log(362880.0), 3e-10},
    {0.5, std::log(std::sqrt(std::numbers::pi)), 2e-11},
};

TEST(Loggam, MatchesReferenceValues) {
    for (const auto& c : kLoggamCases) {
        EXPECT_NEAR(fixed_effort::LOGGAM(c.x), c.expected, c.tolerance) << "x = " << c.x;
    }
}

TEST(Loggam, WholeNumbersKeepTheSeriesError) {
    // A factorial shortcut would give exactly 0 here.
    EXPECT_NE(fixed_effort::LOGGAM(1.0), 0.0);
    EXPECT_NE(fixed_effort::LOGGAM(2.0), 0.0);
}

TEST(Loggam, TracksTheLibraryLogGammaFromHalfToTwoMillion) {
    // The series is good to about 2e-10 absolute, plus the rounding of a large
    // result.
    for (double x = 0.5; x < 2e6; x *= 1.01) {
        const double exact = std::lgamma(x);
        EXPECT_NEAR(fixed_effort::LOGGAM(x), exact, 2.5e-10 + 1e-15 * std::fabs(exact)) << "x = " << x;
    }
}

}  // namespace
}  // namespace varnoke::fixed_effort
