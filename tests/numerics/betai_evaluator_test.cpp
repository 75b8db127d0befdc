#include "numerics/betai_evaluator.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/memory_streams.hpp"
#include "numerics/betai.hpp"

namespace varnoke {
namespace {

using varnoke::testing::OutputText;

// Points that exercise every path: the ends, outside them, a grid, and the
// switch point with its neighbours (where the branch changes).
std::vector<double> probe_points(double a, double b) {
    std::vector<double> xs = {0.0, 1.0, -0.1, 1.5, 1e-300, 1e-12, 1.0 - 1e-12};
    for (int k = 1; k < 200; ++k)
        xs.push_back(k / 200.0);
    const double switch_point = (a + 1.0) / ((b + 2.0) + a);
    xs.push_back(switch_point);
    xs.push_back(std::nextafter(switch_point, 0.0));
    xs.push_back(std::nextafter(switch_point, 1.0));
    return xs;
}

TEST(BetaiEvaluator, EqualsBetaiBitForBit) {
    const double shapes[] = {0.5, 1.0, 2.0, 3.0, 4.0, 7.0, 11.0, 49.0, 50.0, 101.0, 990.0, 2000.0, 1e4};
    for (const double a : shapes) {
        for (const double b : shapes) {
            OutputText direct;
            OutputText cached;
            BetaiEvaluator evaluator(a, b, cached.stream());
            for (const double x : probe_points(a, b)) {
                const double expected = BETAI(a, b, x, direct.stream());
                const double actual = evaluator(x);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
                    << "a = " << a << ", b = " << b << ", x = " << x;
            }
            ASSERT_EQ(cached.text(), direct.text()) << "a = " << a << ", b = " << b;
        }
    }
}

TEST(BetaiEvaluator, MatchesBetaiAtTheIterationLimitWithTheSameMessages) {
    OutputText direct;
    OutputText cached;
    BetaiEvaluator evaluator(50000.0, 50000.0, cached.stream());
    // At 0.4999 the fraction runs to its iteration limit, filling the whole
    // coefficient table; the points after it reuse the table.
    for (const double x : {0.4999, -0.1, 0.3, 0.50001, 0.4999}) {
        const double expected = BETAI(50000.0, 50000.0, x, direct.stream());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluator(x)), std::bit_cast<std::uint64_t>(expected))
            << "x = " << x;
    }
    EXPECT_EQ(cached.text(), direct.text());
    EXPECT_NE(cached.text(), "");
}

}  // namespace
}  // namespace varnoke
