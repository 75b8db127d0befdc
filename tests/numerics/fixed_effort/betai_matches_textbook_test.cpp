// The program's BETAI, which stores what depends only on a and b, against the
// textbook transcription: the same bits and the same messages everywhere.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/fixed_effort/betai.hpp"
#include "textbook_betai.hpp"

namespace varnoke::fixed_effort {
namespace {

using testing::textbook_betai;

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

// Counts what the textbook evaluations would have shown, for comparison
// with the evaluator's status.
void count(fixed_effort::NumericsStatus& status, const testing::TextbookBetai& r) {
    if (r.bad_x) ++status.bad_x_arguments;
    if (r.iteration_limit) ++status.iteration_limit_hits;
}

TEST(BetaiMatchesTextbook, EveryPointBitForBitWithTheSameMessages) {
    const double shapes[] = {0.5, 1.0, 2.0, 3.0, 4.0, 7.0, 11.0, 49.0, 50.0, 101.0, 990.0, 2000.0, 1e4};
    for (const double a : shapes) {
        for (const double b : shapes) {
            fixed_effort::BetaiEvaluator evaluator(a, b);
            fixed_effort::NumericsStatus expected_status;
            for (const double x : probe_points(a, b)) {
                const testing::TextbookBetai expected = textbook_betai(a, b, x);
                count(expected_status, expected);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(evaluator(x)),
                          std::bit_cast<std::uint64_t>(expected.value))
                    << "a = " << a << ", b = " << b << ", x = " << x;
                const NumericsResult once = BETAI(a, b, x);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(once.value),
                          std::bit_cast<std::uint64_t>(expected.value));
            }
            ASSERT_EQ(evaluator.status(), expected_status) << "a = " << a << ", b = " << b;
        }
    }
}

TEST(BetaiMatchesTextbook, AtTheIterationLimitAndAfterIt) {
    fixed_effort::BetaiEvaluator evaluator(50000.0, 50000.0);
    fixed_effort::NumericsStatus expected_status;
    // At 0.4999 the fraction runs to its iteration limit, filling the whole
    // coefficient table; the points after it reuse the table.
    for (const double x : {0.4999, -0.1, 0.3, 0.50001, 0.4999}) {
        const testing::TextbookBetai expected = textbook_betai(50000.0, 50000.0, x);
        count(expected_status, expected);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluator(x)), std::bit_cast<std::uint64_t>(expected.value))
            << "x = " << x;
    }
    EXPECT_EQ(evaluator.status(), expected_status);
    EXPECT_EQ(evaluator.status().iteration_limit_hits, 3);  // 0.50001 too
    EXPECT_EQ(evaluator.status().bad_x_arguments, 1);
}

TEST(BetaiMatchesTextbook, ContinuedFractionWithItsIterationCount) {
    for (const double a : {2.0, 49.0, 1e4, 5e4}) {
        for (const double b : {1.0, 3.0, 990.0, 1e4, 5e4}) {
            for (const double x : {0.0, 0.01, 0.3, 0.4999, 0.9}) {
                const BetacfResult expected = testing::textbook_betacf(a, b, x);
                const BetacfResult actual = BETACF(a, b, x);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(actual.value),
                          std::bit_cast<std::uint64_t>(expected.value));
                ASSERT_EQ(actual.iterations, expected.iterations);
                ASSERT_EQ(actual.converged, expected.converged);
            }
        }
    }
}

}  // namespace
}  // namespace varnoke::fixed_effort
