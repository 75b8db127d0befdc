// The three quality levels of whole plans, as the program prints them
// ("%7.3lf"), against the reference levels and against exact values where a
// closed form exists.
#include "numerics/fixed_effort/quality_levels.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/reference_levels.hpp"

namespace {

using varnoke::testing::ReferenceLevels;

std::string printed(double level) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3lf", level);  // "%7.3lf" without its leading blanks
    return text;
}

// The reference plans (tests/data/reference_levels.tsv): closed forms on both
// sides (n = 1), closed forms on one side (ac = n - 1, ac = 0), the inverse on
// all three, and the largest plans, whose levels are furthest from exact.
TEST(QualityLevels, PrintedLevelsOfTheReferencePlans) {
    const std::vector<ReferenceLevels> plans =
        varnoke::testing::read_reference_levels(VARNOKE_REFERENCE_LEVELS);
    ASSERT_FALSE(plans.empty());
    for (const ReferenceLevels& plan : plans) {
        SCOPED_TRACE("n=" + std::to_string(plan.n) + " ac=" + std::to_string(plan.ac));
        const varnoke::fixed_effort::NumericsResult levels[] = {
            varnoke::fixed_effort::AQL(plan.n, plan.ac, plan.yield_fraction),
            varnoke::fixed_effort::IQL(plan.n, plan.ac),
            varnoke::fixed_effort::UQL(plan.n, plan.ac, plan.yield_fraction)};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(printed(levels[k].value), plan.printed[static_cast<std::size_t>(k)]) << "level " << k;
            // Never further from exact than the bracket that the bisections leave.
            EXPECT_LE(std::fabs(static_cast<long double>(levels[k].value) -
                                plan.exact[static_cast<std::size_t>(k)]),
                      100.0L * varnoke::fixed_effort::BETINV_BRACKET_WIDTH)
                << "level " << k;
        }
    }
}

// Where a closed form applies on one side, the inverse on the other side still
// has an exact root to be checked against: for ac = 0 the plan accepts with
// probability (1 - p)^n, so the AQL solves (1 - p)^n = yield; for ac = n - 1
// it rejects with probability p^n, so the UQL solves p^n = yield.
TEST(QualityLevels, InverseSideMatchesExactRoot) {
    const double yields[] = {0.75, 0.9, 0.95, 0.99};
    const std::int32_t sizes[] = {2, 3, 7, 20, 100, 500};
    for (double y : yields) {
        for (std::int32_t n : sizes) {
            SCOPED_TRACE("n=" + std::to_string(n) + " yield=" + std::to_string(y));
            const double exact_aql = 100.0 * (1.0 - std::pow(y, 1.0 / n));
            EXPECT_NEAR(varnoke::fixed_effort::AQL(n, 0, y).value, exact_aql, 1e-4);
            const double exact_uql = 100.0 * std::pow(y, 1.0 / n);
            EXPECT_NEAR(varnoke::fixed_effort::UQL(n, n - 1, y).value, exact_uql, 1e-4);
        }
    }
}

// The levels order themselves as the operating characteristic falls:
// AQL < IQL < UQL for every plan and yield above one half.
TEST(QualityLevels, LevelsAreOrdered) {
    for (std::int32_t n = 1; n <= 60; ++n) {
        for (std::int32_t ac = 0; ac < n; ++ac) {
            const double aql = varnoke::fixed_effort::AQL(n, ac, 0.9).value;
            const double iql = varnoke::fixed_effort::IQL(n, ac).value;
            const double uql = varnoke::fixed_effort::UQL(n, ac, 0.9).value;
            ASSERT_LT(aql, iql) << "n=" << n << " ac=" << ac;
            ASSERT_LT(iql, uql) << "n=" << n << " ac=" << ac;
        }
    }
}

}  // namespace
