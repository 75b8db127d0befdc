// The three quality levels of whole plans, as the program prints them
// ("%7.3lf"), and checked against exact values where a closed form exists.
#include "numerics/quality_levels.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct PlanCase {
    std::int32_t n;
    std::int32_t ac;
    double yield_fraction;
    const char* aql;  // as printed with "%7.3lf"
    const char* iql;
    const char* uql;
};

std::string printed(double level) {
    char text[64];
    std::snprintf(text, sizeof text, "%7.3lf", level);
    return text;
}

// Plans whose levels are known: closed forms on both sides (n = 1), closed
// forms on one side (ac = n - 1, ac = 0), and the incomplete-beta inverse on
// all three (n = 50, ac = 2; exact levels 1.6552, 5.3122 and 12.0614).
const PlanCase kPlans[] = {
    {1, 0, 0.95, "  5.000", " 50.000", " 95.000"},  {2, 1, 0.95, " 22.361", " 70.711", " 97.468"},
    {10, 9, 0.95, " 74.113", " 93.303", " 99.488"}, {100, 0, 0.95, "  0.051", "  0.691", "  2.951"},
    {50, 2, 0.95, "  1.655", "  5.312", " 12.061"},
};

TEST(QualityLevels, PrintedLevelsOfKnownPlans) {
    for (const PlanCase& plan : kPlans) {
        SCOPED_TRACE("n=" + std::to_string(plan.n) + " ac=" + std::to_string(plan.ac));
        EXPECT_EQ(printed(varnoke::AQL(plan.n, plan.ac, plan.yield_fraction).value), plan.aql);
        EXPECT_EQ(printed(varnoke::IQL(plan.n, plan.ac).value), plan.iql);
        EXPECT_EQ(printed(varnoke::UQL(plan.n, plan.ac, plan.yield_fraction).value), plan.uql);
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
            EXPECT_NEAR(varnoke::AQL(n, 0, y).value, exact_aql, 1e-4);
            const double exact_uql = 100.0 * std::pow(y, 1.0 / n);
            EXPECT_NEAR(varnoke::UQL(n, n - 1, y).value, exact_uql, 1e-4);
        }
    }
}

// The levels order themselves as the operating characteristic falls:
// AQL < IQL < UQL for every plan and yield above one half.
TEST(QualityLevels, LevelsAreOrdered) {
    for (std::int32_t n = 1; n <= 60; ++n) {
        for (std::int32_t ac = 0; ac < n; ++ac) {
            const double aql = varnoke::AQL(n, ac, 0.9).value;
            const double iql = varnoke::IQL(n, ac).value;
            const double uql = varnoke::UQL(n, ac, 0.9).value;
            ASSERT_LT(aql, iql) << "n=" << n << " ac=" << ac;
            ASSERT_LT(iql, uql) << "n=" << n << " ac=" << ac;
        }
    }
}

}  // namespace
