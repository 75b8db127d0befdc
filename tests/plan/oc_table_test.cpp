// The OC table: its grid, its order, and its rows at the quality levels,
// where each plan must accept with the level's own probability.
#include "plan/oc_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "plan/acceptance_probability.hpp"
#include "plan/numerics_messages.hpp"
#include "plan/percent_axis.hpp"
#include "plan/plan.hpp"

namespace varnoke::plan {
namespace {

// The inverse that places the levels ends within 0.05 / 64 of the root in the
// fraction nonconforming, and its six false-position steps usually bring it
// far closer: at the level rows the probability matches its target within
// LEVEL_PROBABILITY_TOLERANCE on these plans.
constexpr double INVERSE_BRACKET = 0.05 / 64.0;
constexpr double LEVEL_PROBABILITY_TOLERANCE = 1e-6;

const std::vector<Plan> PLANS = {{1, 0},  {2, 1},   {10, 9},  {100, 0},  {50, 1},    {50, 2},
                                 {80, 7}, {132, 3}, {144, 4}, {125, 10}, {1000, 25}, {2000, 100}};

struct Fixture {
    explicit Fixture(const std::vector<Plan>& plans, double yield) : messages(stderr) {
        for (const Plan& plan : plans)
            levels.push_back(quality_levels(plan, yield, yield, messages));
        double largest = 0.0;
        for (const QualityLevels& l : levels)
            largest = std::fmax(largest, l.uql);
        axis = percent_axis(largest);
    }
    NumericsMessages messages;
    std::vector<QualityLevels> levels;
    PercentAxis axis;
};

TEST(OcRows, LevelRowsShowTheLevelsProbabilities) {
    for (const double yield : {0.75, 0.9, 0.95, 0.99}) {
        for (const Plan& plan : PLANS) {
            SCOPED_TRACE(testing::Message() << plan_name(plan) << " yield " << yield);
            const Fixture f({plan}, yield);
            const std::vector<OcRow> rows = oc_rows({plan}, f.levels, f.axis, 4);
            int level_rows = 0;
            for (const OcRow& row : rows) {
                if (row.level.empty()) continue;
                ++level_rows;
                const double target = row.level.starts_with("AQL")   ? yield
                                      : row.level.starts_with("IQL") ? 0.5
                                                                     : 1.0 - yield;
                EXPECT_NEAR(row.acceptance[0], target, LEVEL_PROBABILITY_TOLERANCE) << row.level;
                // The exact root lies within the inverse's bracket of the printed level.
                const double p = row.percent / 100.0;
                EXPECT_GE(acceptance_probability(plan.n, plan.ac, std::fmax(p - INVERSE_BRACKET, 0.0)),
                          target);
                EXPECT_LE(acceptance_probability(plan.n, plan.ac, std::fmin(p + INVERSE_BRACKET, 1.0)),
                          target);
            }
            EXPECT_EQ(level_rows, 3);
        }
    }
}

TEST(OcRows, GridFromZeroToTheAxisEndInIncreasingOrder) {
    const std::vector<Plan> plans = {{50, 2}, {80, 7}};
    const Fixture f(plans, 0.95);
    const std::vector<OcRow> rows = oc_rows(plans, f.levels, f.axis, 4);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(f.axis.ticks * 4 + 1 + 3 * 2));
    EXPECT_EQ(rows.front().percent, 0.0);
    EXPECT_EQ(rows.front().acceptance, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(rows.back().percent, f.axis.max);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].percent, rows[i].percent);
        for (std::size_t j = 0; j < plans.size(); ++j)
            EXPECT_LE(rows[i].acceptance[j], rows[i - 1].acceptance[j]);
    }
    // Grid rows fall on exact multiples of the step, and each level row names its plan.
    int named = 0;
    for (const OcRow& row : rows) {
        if (row.level.empty()) {
            const double steps = row.percent / (f.axis.tick_step / 4);
            EXPECT_NEAR(steps, std::round(steps), 1e-9);
        } else {
            named += row.level.ends_with("n=50, ac=2") || row.level.ends_with("n=80, ac=7");
        }
    }
    EXPECT_EQ(named, 6);
}

}  // namespace
}  // namespace varnoke::plan
