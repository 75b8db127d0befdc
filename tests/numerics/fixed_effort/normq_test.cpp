#include "numerics/fixed_effort/normq.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>

namespace varnoke::fixed_effort {
namespace {

struct NormqCase {
    double p;
    double expected;  // six decimals
};

// The approximation's own values, from its formula to six decimals; the
// exact quantiles differ in the fourth decimal (1.644854 at 0.95), within the
// error bound that the last test checks.
const NormqCase kNormqCases[] = {
    {0.05, -1.645211}, {0.10, -1.281729}, {0.25, -0.674189}, {0.75, 0.674189},
    {0.90, 1.281729},  {0.95, 1.645211},  {0.99, 2.326785},
};

TEST(Normq, GivesTheApproximationsOwnValuesToSixDecimals) {
    for (const auto& c : kNormqCases)
        EXPECT_NEAR(fixed_effort::NORMQ(c.p), c.expected, 5e-7) << "p = " << c.p;
}

TEST(Normq, IsExactlyZeroAtTheMedianAndOutsideTheOpenInterval) {
    const double zero_points[] = {0.5,
                                  0.0,
                                  1.0,
                                  -0.3,
                                  1.7,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::infinity()};
    for (const double p : zero_points) {
        const double z = fixed_effort::NORMQ(p);
        EXPECT_EQ(z, 0.0) << "p = " << p;
        EXPECT_FALSE(std::signbit(z)) << "p = " << p;
    }
}

TEST(Normq, IsAntisymmetricWithTheSignOfPMinusHalf) {
    // For p = k / 1024 the complement 1 - p is exact, so is the symmetry.
    for (int k = 1; k < 512; ++k) {
        const double p = k / 1024.0;
        EXPECT_LT(fixed_effort::NORMQ(p), 0.0) << "p = " << p;
        EXPECT_EQ(fixed_effort::NORMQ(1.0 - p), -fixed_effort::NORMQ(p)) << "p = " << p;
    }
}

TEST(Normq, StaysWithinItsErrorBoundOfTheExactQuantile) {
    const boost::math::normal standard;
    for (int k = 1; k < 10000; ++k) {
        const double p = k / 10000.0;
        EXPECT_NEAR(fixed_effort::NORMQ(p), boost::math::quantile(standard, p), 4.5e-4) << "p = " << p;
    }
    // Far in the tail the magnitude grows only slowly.
    EXPECT_NEAR(fixed_effort::NORMQ(0.999999), 4.753, 5e-4);
    EXPECT_NEAR(fixed_effort::NORMQ(1e-6), -4.753, 5e-4);
}

}  // namespace
}  // namespace varnoke::fixed_effort
