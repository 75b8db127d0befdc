// The logs of the beta tails against R's pbeta(..., log.p = TRUE)
// (data/beta_reference.R) and a 50-digit recomputation, deep into the tails where the probabilities
// themselves underflow in double and in long double (there the continued
// fraction gives them); against Boost where the tail is a double; the log
// sums.
#include "numerics/exact/bayes/log_beta_tail.hpp"

#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <limits>

#include "reference_data.hpp"

namespace varnoke::exact {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Relative to the log, but absolute near a log of 0 (a tail close to 1).
double tolerance(double log_value) {
    return 1e-13 * std::fabs(log_value) + 1e-15;
}

bool near(double value, double reference) {
    return std::fabs(value - reference) <= tolerance(reference);
}

// Every row of R's table against its 50-digit recomputation
// (data/beta_tails_precise.py), and against R's own value wherever R's is
// right: R's pbeta misses by up to 2 % of the log in 13 rows, upper tails of
// a small a against a b of 10^5 or 10^7 (and the mirror images), where the
// binomial sums of the integer shapes confirm the 50-digit values.
TEST(LogBetaTail, AgreesWithRsPbetaAndFiftyDigitsInLogs) {
    const auto r_rows = testing::read_table("beta_tails.tsv");
    const auto precise_rows = testing::read_table("beta_tails_precise.tsv");
    ASSERT_EQ(r_rows.size(), precise_rows.size());
    ASSERT_GT(r_rows.size(), 400u);
    std::size_t deep = 0, r_right = 0;
    for (std::size_t i = 0; i < r_rows.size(); ++i) {
        const auto& r = r_rows[i];
        const auto& precise = precise_rows[i];
        const double a = r[0], b = r[1], x = r[2];
        ASSERT_EQ(a, precise[0]);
        ASSERT_EQ(x, precise[2]);
        SCOPED_TRACE(::testing::Message() << "a=" << a << " b=" << b << " x=" << x);
        const double lower = static_cast<double>(log_beta_cdf(a, b, x));
        const double upper = static_cast<double>(log_beta_ccdf(a, b, x));
        EXPECT_NEAR(lower, precise[3], tolerance(precise[3]));
        EXPECT_NEAR(upper, precise[4], tolerance(precise[4]));
        for (const std::size_t k : {std::size_t{3}, std::size_t{4}}) {
            if (!near(r[k], precise[k])) continue;
            ++r_right;
            EXPECT_NEAR(k == 3 ? lower : upper, r[k], tolerance(r[k]));
        }
        // Below e^-10822 (10^-4700) the tails come from the continued fraction.
        if (precise[3] < -10822.0 || precise[4] < -10822.0) ++deep;
    }
    EXPECT_EQ(r_right, 2 * r_rows.size() - 13);
    EXPECT_GT(deep, 20u);
}

TEST(LogBetaTail, EqualsBoostWhereTheTailIsADouble) {
    for (const double a : {0.3, 1.0, 7.5, 250.0})
        for (const double b : {0.3, 2.0, 40.0, 9000.0})
            for (const double x : {1e-4, 0.02, 0.3, 0.77}) {
                const double lower = boost::math::ibeta(a, b, x), upper = boost::math::ibetac(a, b, x);
                if (lower > 1e-300) {
                    EXPECT_NEAR(static_cast<double>(log_beta_cdf(a, b, x)), std::log(lower),
                                tolerance(std::log(lower)));
                }
                if (upper > 1e-300) {
                    EXPECT_NEAR(static_cast<double>(log_beta_ccdf(a, b, x)), std::log(upper),
                                tolerance(std::log(upper)));
                }
            }
}

TEST(LogBetaTail, EndsAndBadArguments) {
    EXPECT_EQ(log_beta_cdf(2.0, 3.0, 0.0), -INF);
    EXPECT_EQ(log_beta_ccdf(2.0, 3.0, 0.0), 0.0);
    EXPECT_EQ(log_beta_cdf(2.0, 3.0, 1.0), 0.0);
    EXPECT_EQ(log_beta_ccdf(2.0, 3.0, 1.0), -INF);
    for (const auto& [a, b, x] : {std::tuple{0.0, 1.0, 0.5},
                                  {1.0, -1.0, 0.5},
                                  {1.0, 1.0, 1.5},
                                  {INF, 1.0, 0.5},
                                  {1.0, 1.0, std::nan("")}}) {
        EXPECT_TRUE(std::isnan(log_beta_cdf(a, b, x)));
        EXPECT_TRUE(std::isnan(log_beta_ccdf(a, b, x)));
    }
}

TEST(LogSums, AddAndSubtractInLogs) {
    EXPECT_NEAR(static_cast<double>(log_add(std::log(2.0L), std::log(3.0L))), std::log(5.0), 1e-15);
    EXPECT_EQ(log_add(-INFINITY, 1.5L), 1.5L);
    EXPECT_NEAR(static_cast<double>(log_add(-100000.0L, -100000.0L)), -100000.0 + std::log(2.0), 1e-10);
    EXPECT_NEAR(static_cast<double>(log_subtract(std::log(5.0L), std::log(3.0L))), std::log(2.0), 1e-15);
    // A difference of nearly equal numbers keeps its digits.
    EXPECT_NEAR(static_cast<double>(log_subtract(0.0L, std::log1p(-1e-12L))), std::log(1e-12), 1e-6);
    EXPECT_EQ(log_subtract(2.0L, 2.0L), -INFINITY);
    EXPECT_EQ(log_subtract(2.0L, -INFINITY), 2.0L);
}

}  // namespace
}  // namespace varnoke::exact
