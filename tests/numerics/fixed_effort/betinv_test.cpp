#include "numerics/fixed_effort/betinv.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/fixed_effort/betai.hpp"
#include "numerics/fixed_effort/normq.hpp"
#include "textbook_betai.hpp"

namespace varnoke::fixed_effort {
namespace {

// BETAI for one (a, b), recording every point at which it is evaluated.
struct RecordingBetai {
    double a;
    double b;
    std::vector<double> points{};
    double operator()(double x) {
        points.push_back(x);
        return fixed_effort::BETAI(a, b, x).value;
    }
};

// Where the search starts from the normal approximation of the beta
// distribution: its p-quantile, from the mean and the standard deviation.
double normal_start(double p, double a, double b) {
    const double s = a + b;
    return fixed_effort::NORMQ(p) * std::sqrt(a * b / ((s + 1.0) * s * s)) + a / s;
}

// Normal: from the normal approximation. FromOne: p above the high threshold,
// so down from the bound 1. NormalAboveOne: the normal start lies above 1 and
// is clamped to the bound, so down from 1 as well.
enum class Start { Normal, FromOne, NormalAboveOne };

// The expected roots are the exact ones to six decimals (Boost.Math's
// ibeta_inv); the effort is that of this search, counted by hand.
struct BetinvCase {
    double p;
    double a;
    double b;
    double expected;  // six decimals
    Start start;
    int evaluations;  // 0 where only the bound of 32 is known
};

const BetinvCase kBetinvCases[] = {
    // The plan n = 50, ac = 1 at yield 0.95. For its first row the normal
    // start lies above 1 (about 1.00507), so the search comes down from 1.
    {0.95, 49, 2, 0.992846, Start::NormalAboveOne, 13}, {0.5, 49, 2, 0.966660, Start::Normal, 0},
    {0.95, 2, 49, 0.091398, Start::Normal, 0},          {0.99, 4, 7, 0.702884, Start::FromOne, 18},
    {0.95, 990, 11, 0.993819, Start::Normal, 0},        {0.95, 11, 990, 0.016903, Start::Normal, 0},
    {0.75, 3, 3, 0.640564, Start::Normal, 0},
};

TEST(Betinv, MatchesReferenceValuesAlongTheirPaths) {
    for (const auto& c : kBetinvCases) {
        SCOPED_TRACE(::testing::Message() << "p = " << c.p << ", a = " << c.a << ", b = " << c.b);
        RecordingBetai cdf{c.a, c.b};
        EXPECT_NEAR(fixed_effort::BETINV(c.p, c.a, c.b, cdf), c.expected, 5e-7);
        ASSERT_FALSE(cdf.points.empty());
        EXPECT_LE(cdf.points.size(), 32u);
        if (c.start == Start::Normal) {
            EXPECT_EQ(cdf.points.front(), normal_start(c.p, c.a, c.b));
        } else {
            EXPECT_EQ(cdf.points.front(), 1.0 - fixed_effort::BETINV_STEP);
        }
        if (c.start == Start::NormalAboveOne) {
            EXPECT_LE(c.p, fixed_effort::BETINV_HIGH_P);
            EXPECT_GT(normal_start(c.p, c.a, c.b), 1.0);
        }
        if (c.evaluations != 0) {
            EXPECT_EQ(cdf.points.size(), static_cast<std::size_t>(c.evaluations));
        }
    }
}

TEST(Betinv, SearchStepsOneSubtractionAtATime) {
    // p = 0.99 starts from the bound 1; the points come down by 0.05 until one
    // falls below p, then 6 bisections and 6 false-position steps follow.
    RecordingBetai cdf{4, 7};
    fixed_effort::BETINV(0.99, 4, 7, cdf);
    ASSERT_EQ(cdf.points.size(), 18u);
    double x = 1.0;
    for (std::size_t k = 0; k < 6; ++k) {
        x = x - 0.05;
        EXPECT_EQ(cdf.points[k], x) << "search point " << k;
    }
    EXPECT_LT(fixed_effort::BETAI(4, 7, cdf.points[5]).value, 0.99);
    EXPECT_GT(fixed_effort::BETAI(4, 7, cdf.points[4]).value, 0.99);
    // The first midpoint halves the bracket [0.70, 0.75].
    EXPECT_EQ(cdf.points[6], (cdf.points[4] + cdf.points[5]) * 0.5);
}

struct ExactEndCase {
    double p;
    double a;
    double b;
    double expected;
    std::size_t evaluations;
};

// p = 1 ends where BETAI first gives exactly 1, p = 0 where it first gives
// less than TOL; at the latest the first false-position point is the bound.
const ExactEndCase kExactEndCases[] = {
    {1.0, 2, 49, 0.95, 1},   // the first downward point already gives 1
    {1.0, 5, 5, 1.0, 8},     // 0.95, 6 midpoints below 1, then the bound 1
    {0.0, 5, 5, 0.0, 8},     // 0.05, 6 midpoints above 0, then the bound 0
    {0.0, 49, 2, 0.025, 2},  // the first midpoint gives less than TOL
    {0.0, 300, 1, 0.05, 1},  // 0.05^300 underflows: the first upward point gives 0
};

TEST(Betinv, ProbabilitiesZeroAndOneEndAtTheFirstExactPoint) {
    for (const auto& c : kExactEndCases) {
        SCOPED_TRACE(::testing::Message() << "p = " << c.p << ", a = " << c.a << ", b = " << c.b);
        RecordingBetai cdf{c.a, c.b};
        EXPECT_EQ(fixed_effort::BETINV(c.p, c.a, c.b, cdf), c.expected);
        EXPECT_EQ(cdf.points.size(), c.evaluations);
    }
}

TEST(Betinv, StartValueEqualToPBecomesTheLowerEnd) {
    // With p = 0.5 and a = b the start is the mean 0.5, where this cdf is
    // exactly p: the search still goes on, upwards.
    std::vector<double> points;
    const double x = fixed_effort::BETINV(0.5, 2, 2, [&](double t) {
        points.push_back(t);
        return t;
    });
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[0], 0.5);
    EXPECT_EQ(points[1], 0.5 + fixed_effort::BETINV_STEP);
    EXPECT_NEAR(x, 0.5, 1e-15);
}

TEST(Betinv, UniformShapeReturnsPWithoutEvaluating) {
    for (const double p : {0.0, 0.01, 0.3, 0.5, 0.95, 0.99, 1.0}) {
        RecordingBetai cdf{1, 1};
        EXPECT_EQ(fixed_effort::BETINV(p, 1, 1, cdf), p);
        EXPECT_TRUE(cdf.points.empty()) << "p = " << p;
    }
}

TEST(Betinv, MedianStartsAtTheMean) {
    for (const auto& [a, b] : {std::pair{49.0, 2.0}, {2.0, 49.0}, {5.0, 5.0}, {990.0, 11.0}}) {
        RecordingBetai cdf{a, b};
        fixed_effort::BETINV(0.5, a, b, cdf);
        ASSERT_FALSE(cdf.points.empty());
        EXPECT_EQ(cdf.points.front(), a / (a + b)) << "a = " << a << ", b = " << b;
    }
}

struct StartCase {
    double p;
    double a;
    double b;
    double first_point;
};

// The thresholds themselves take the normal start; just outside them the
// search starts from a bound. A normal start below 0 is clamped to the bound 0.
const StartCase kStartCases[] = {
    {0.05, 4, 7, normal_start(0.05, 4, 7)},
    {0.95, 4, 7, normal_start(0.95, 4, 7)},
    {std::nextafter(0.05, 0.0), 4, 7, 0.05},
    {std::nextafter(0.95, 1.0), 4, 7, 0.95},
    {0.05, 2, 1000, 0.05},
};

TEST(Betinv, StartDependsOnThresholdsAndClamps) {
    for (const auto& c : kStartCases) {
        RecordingBetai cdf{c.a, c.b};
        fixed_effort::BETINV(c.p, c.a, c.b, cdf);
        ASSERT_FALSE(cdf.points.empty());
        EXPECT_EQ(cdf.points.front(), c.first_point) << "p = " << c.p << ", a = " << c.a;
    }
    EXPECT_LT(normal_start(0.05, 2, 1000), 0.0);
}

struct OutOfDomainCase {
    double p;
    double a;
    double b;
};

const OutOfDomainCase kOutOfDomainCases[] = {
    {-0.1, 4, 7},
    {-1e-300, 4, 7},
    {1.1, 4, 7},
    {std::nextafter(1.0, 2.0), 4, 7},
    {std::numeric_limits<double>::quiet_NaN(), 4, 7},
    {0.5, 0, 7},
    {0.5, 4, 0},
    {0.5, -1, 7},
    {0.5, 4, -2},
};

TEST(Betinv, OutsideItsDomainReturnsNaNWithoutEvaluating) {
    for (const auto& c : kOutOfDomainCases) {
        RecordingBetai cdf{c.a, c.b};
        EXPECT_TRUE(std::isnan(fixed_effort::BETINV(c.p, c.a, c.b, cdf))) << "p = " << c.p << ", a = " << c.a;
        EXPECT_TRUE(cdf.points.empty()) << "p = " << c.p << ", a = " << c.a;
        const NumericsResult program = fixed_effort::BETINV(c.p, c.a, c.b);
        EXPECT_TRUE(std::isnan(program.value));
        EXPECT_TRUE(program.status.quiet());
    }
}

TEST(Betinv, ReturnsTheMessagesOfAllItsEvaluations) {
    EXPECT_TRUE(fixed_effort::BETINV(0.95, 990, 11).status.quiet());

    // Near the median of a huge, balanced shape the fraction hits its limit at
    // every point close enough to the median; the count is that of the
    // textbook evaluations along the same path.
    int expected_hits = 0;
    fixed_effort::BETINV(0.5, 50000, 50000, [&](double x) {
        const testing::TextbookBetai r = testing::textbook_betai(50000, 50000, x);
        if (r.iteration_limit) ++expected_hits;
        return r.value;
    });
    const NumericsResult loud = fixed_effort::BETINV(0.5, 50000, 50000);
    EXPECT_GT(expected_hits, 0);
    EXPECT_EQ(loud.status, (fixed_effort::NumericsStatus{expected_hits, 0}));
    EXPECT_NEAR(loud.value, 0.5, fixed_effort::BETINV_BRACKET_WIDTH);
}

TEST(Betinv, ProgramInverseEqualsInversionOfTheTextbookBetaiBitForBit) {
    for (const double p : {0.0, 0.01, 0.05, 0.5, 0.75, 0.9, 0.95, 0.99, 1.0}) {
        for (int a = 2; a <= 120; a += 3) {
            for (int b = 1; b <= 120; b += 4) {
                const double via_textbook = fixed_effort::BETINV(
                    p, a, b, [&](double x) { return testing::textbook_betai(a, b, x).value; });
                ASSERT_EQ(std::bit_cast<std::uint64_t>(fixed_effort::BETINV(p, a, b).value),
                          std::bit_cast<std::uint64_t>(via_textbook))
                    << "p = " << p << ", a = " << a << ", b = " << b;
            }
        }
    }
}

}  // namespace
}  // namespace varnoke::fixed_effort
