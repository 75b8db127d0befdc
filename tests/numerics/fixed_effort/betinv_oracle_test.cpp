// BETINV against the exact inverse of the incomplete beta function, computed
// by Boost.Math in long double.
#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/fixed_effort/betai.hpp"
#include "numerics/fixed_effort/betinv.hpp"

namespace varnoke::fixed_effort {
namespace {

// The root x of I_x(a, b) = p. Boost 1.74 throws for a = b with p = 0.5,
// where the root is 0.5 by symmetry.
long double exact_root(double p, double a, double b) {
    if (a == b && p == 0.5) return 0.5L;
    return boost::math::ibeta_inv(static_cast<long double>(a), static_cast<long double>(b),
                                  static_cast<long double>(p));
}

// BETAI for one (a, b) that counts its evaluations and keeps the smallest and
// largest point it was given.
struct CheckedBetai {
    double a;
    double b;
    int evaluations = 0;
    double lowest = 1.0;
    double highest = 0.0;
    double operator()(double x) {
        ++evaluations;
        lowest = std::fmin(lowest, x);
        highest = std::fmax(highest, x);
        return fixed_effort::BETAI(a, b, x).value;
    }
};

class BetinvOracle : public ::testing::TestWithParam<double> {
protected:
    // Inverts at (p, a, b) and checks the result, the points and the effort.
    void check(double p, double a, double b, long double tolerance) {
        CheckedBetai cdf{a, b};
        const double x = fixed_effort::BETINV(p, a, b, cdf);
        const long double root = exact_root(p, a, b);
        ASSERT_GE(x, 0.0) << "p = " << p << ", a = " << a << ", b = " << b;
        ASSERT_LE(x, 1.0) << "p = " << p << ", a = " << a << ", b = " << b;
        ASSERT_LE(std::fabs(static_cast<long double>(x) - root), tolerance)
            << "p = " << p << ", a = " << a << ", b = " << b << ": " << x << " against "
            << static_cast<double>(root);
        ASSERT_LE(cdf.evaluations, 32) << "p = " << p << ", a = " << a << ", b = " << b;
        ASSERT_GE(cdf.lowest, 0.0) << "p = " << p << ", a = " << a << ", b = " << b;
        ASSERT_LE(cdf.highest, 1.0) << "p = " << p << ", a = " << a << ", b = " << b;
    }
};

// Every shape of a plan with up to 300 units: the result is close to exact.
TEST_P(BetinvOracle, WithinOneTenMillionthForSmallShapes) {
    const double p = GetParam();
    for (int a = 2; a <= 300; ++a) {
        for (int b = 1; a + b <= 301; ++b) {
            check(p, a, b, 1e-7L);
            if (HasFatalFailure()) return;
        }
    }
}

// Large shapes, where the continued fraction may hit its iteration limit:
// only the width of the bracket after the bisections is guaranteed.
TEST_P(BetinvOracle, WithinTheBisectionBracketForLargeShapes) {
    const double p = GetParam();
    for (const double s : {1000.0, 2001.0, 5000.0, 10001.0, 20000.0, 50001.0, 100001.0}) {
        for (const double a : {2.0, 3.0, 10.0, std::floor(s * 0.01), std::floor(s * 0.5),
                               std::floor(s * 0.99), s - 10.0, s - 2.0, s - 1.0}) {
            check(p, a, s - a, fixed_effort::BETINV_BRACKET_WIDTH);
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlanProbabilities, BetinvOracle, ::testing::Values(0.5, 0.75, 0.9, 0.95, 0.99),
                         [](const ::testing::TestParamInfo<double>& param_info) {
                             return "p" + std::to_string(static_cast<int>(param_info.param * 100.0 + 0.5));
                         });

}  // namespace
}  // namespace varnoke::fixed_effort
