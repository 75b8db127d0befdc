// The accuracy report's oracle and its comparison of printed values: a wrong
// oracle or a wrong rounding rule would make every figure of the report wrong.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include <stdio.h>  // open_memstream

#include <boost/math/special_functions/beta.hpp>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "oracle_levels.hpp"
#include "printed_value.hpp"
#include "program_levels.hpp"
#include "reference_levels.hpp"
#include "support/reference_levels.hpp"

namespace {

using namespace varnoke::accuracy;

struct ExactCase {
    Level level;
    std::int32_t n;
    std::int32_t ac;
    double yield_fraction;
    long double percent;
};

// Closed forms in long double: (1 - q)^n = alpha for the UQL of ac = 0,
// q^n = alpha for the AQL of ac = n - 1, q^n = 0.5 for its IQL; a symmetric
// plan whose IQL is one half; and the levels of n = 50, ac = 2 to four
// decimals, as published tables of the binomial quantile give them.
// The yield fraction is the double 0.95, as the program reads it.
const long double kAlpha = 1.0L - static_cast<long double>(0.95);

const ExactCase kExact[] = {
    {Level::UQL, 100, 0, 0.95, 100.0L * (1.0L - std::pow(kAlpha, 1.0L / 100.0L))},
    {Level::AQL, 10, 9, 0.95, 100.0L * std::pow(kAlpha, 1.0L / 10.0L)},
    {Level::IQL, 10, 9, 0.95, 100.0L * std::pow(0.5L, 1.0L / 10.0L)},
    {Level::IQL, 9, 4, 0.95, 50.0L},
    {Level::AQL, 50, 2, 0.95, 1.6552L},
    {Level::IQL, 50, 2, 0.95, 5.3122L},
    {Level::UQL, 50, 2, 0.95, 12.0614L},
};

TEST(ExactLevels, MatchClosedFormsAndKnownPlans) {
    for (const ExactCase& c : kExact) {
        SCOPED_TRACE(testing::Message() << name_of(c.level) << " n = " << c.n << " ac = " << c.ac);
        const auto exact = oracle_level(c.level, c.n, c.ac, c.yield_fraction);
        ASSERT_TRUE(exact.has_value());
        // The known plan is given to four decimals; the closed forms hold to
        // the oracle's long double, and to double precision for the second opinion.
        const bool known_plan = c.n == 50;
        EXPECT_LE(std::fabs(exact->percent - c.percent), known_plan ? 5e-5L : 1e-16L * c.percent);
        const double second = double_precision_level(c.level, c.n, c.ac, c.yield_fraction);
        EXPECT_LE(std::fabs(second - c.percent), known_plan ? 5e-5L : 1e-13L * c.percent);
    }
}

// Boost 1.74's ibeta_inv throws for a = b = 5 at p = 0.5: the plan n = 9,
// ac = 4; the bisection takes over and finds the exact one half.
TEST(ExactLevels, BisectionTakesOverWhereTheInverseThrows) {
    const auto exact = oracle_level(Level::IQL, 9, 4, 0.95);
    ASSERT_TRUE(exact.has_value());
    EXPECT_TRUE(exact->by_bisection);
    EXPECT_NEAR(static_cast<double>(exact->percent), 50.0, 1e-15);
}

// The data file of the tests is what the tool writes now, byte for byte: the
// oracle and the program's printed values have not moved since it was written.
TEST(ReferenceLevels, CommittedFileIsWhatTheToolWrites) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(write_reference_levels(out));
    std::fclose(out);
    const std::string written(buffer, size);
    std::free(buffer);

    std::ifstream committed_file(VARNOKE_REFERENCE_LEVELS);
    std::stringstream committed;
    committed << committed_file.rdbuf();
    EXPECT_EQ(written, committed.str())
        << "rewrite it with: cmake --build --preset default --target reference_levels";
}

// Each exact level of the file lies where the rejection probability of its
// plan, by Boost.Math in long double, is the probability that defines it; the
// density, at most about n, scales the rounding of the level to 17 digits.
TEST(ReferenceLevels, ExactLevelsSolveTheirEquations) {
    for (const varnoke::testing::ReferenceLevels& row :
         varnoke::testing::read_reference_levels(VARNOKE_REFERENCE_LEVELS)) {
        SCOPED_TRACE(testing::Message() << "n = " << row.n << " ac = " << row.ac);
        const long double a = row.ac + 1;
        const long double b = row.n - row.ac;
        const long double y = static_cast<long double>(row.yield_fraction);
        const long double wanted[] = {1.0L - y, 0.5L, y};
        for (int k = 0; k < 3; ++k) {
            const long double q = row.exact[static_cast<std::size_t>(k)] / 100.0L;
            EXPECT_NEAR(static_cast<double>(boost::math::ibeta(a, b, q)), static_cast<double>(wanted[k]),
                        1e-15 * row.n)
                << "level " << k;
        }
    }
}

struct PrintedCase {
    double computed;
    long double exact;
    bool differs;
    bool near_boundary;
    long long units_off;
};

const PrintedCase kPrinted[] = {
    {1.6552, 1.65518L, false, false, 0},           // both round to 1.655
    {1.6556, 1.65518L, true, false, 1},            // 1.656 against 1.655
    {0.073553137, 0.006638165L, true, false, 67},  // many units off
    {99.9264, 99.99336L, true, false, -67},
    {2.0005, 2.0005L, false, true, 0},  // a tie, either rounding is right
    {2.0004, 2.0005L, false, true, 0},
};

TEST(PrintedValue, ComparesWithTheCorrectlyRoundedExactValue) {
    for (const PrintedCase& c : kPrinted) {
        SCOPED_TRACE(testing::Message() << c.computed << " against " << static_cast<double>(c.exact));
        const PrintedComparison comparison = compare_printed(c.computed, c.exact);
        EXPECT_EQ(comparison.differs, c.differs);
        EXPECT_EQ(comparison.near_boundary, c.near_boundary);
        EXPECT_EQ(comparison.units_off, c.units_off);
    }
}

// The plan n = 50000, ac = 24999 makes the continued fraction give up; the
// messages are counted and the level is still returned.
TEST(ProgramLevels, CountsTheIterationLimitMessages) {
    const ProgramLevel quiet = program_level(Level::IQL, 50, 2, 0.95);
    EXPECT_EQ(quiet.iteration_limit_messages, 0);
    EXPECT_EQ(printed(quiet.percent), "  5.312");
    const ProgramLevel loud = program_level(Level::IQL, 100000, 49999, 0.95);
    EXPECT_GT(loud.iteration_limit_messages, 0);
    EXPECT_EQ(loud.bad_x_messages, 0);
    EXPECT_NEAR(loud.percent, 50.0, 0.1);
}

}  // namespace
