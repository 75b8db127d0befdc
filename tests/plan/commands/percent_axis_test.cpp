#include "plan/commands/percent_axis.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace varnoke::plan {
namespace {

TEST(PercentAxis, RoundStepsJustPastTheLargestUql) {
    const struct {
        double largest_uql;
        double max, step;
        int ticks;
    } cases[] = {
        {12.061, 14.0, 2.0, 7},                           // 13.87 -> 14 in steps of 2
        {15.807, 20.0, 2.0, 10},                          // 18.18 -> 20
        {2.951, 3.5, 0.5, 7},                             // 3.39 -> 3.5
        {0.200, 0.25, 0.025, 10},                         // 0.23 -> 0.25
        {41.0, 50.0, 5.0, 10},                            // 47.15 -> 50
        {95.0, 100.0, 10.0, 10},                          // 109.25, held at 100
        {99.488, 100.0, 10.0, 10}, {8.0, 10.0, 1.0, 10},  // 9.2 -> 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest_uql);
        const PercentAxis axis = percent_axis(c.largest_uql);
        EXPECT_DOUBLE_EQ(axis.max, c.max);
        EXPECT_DOUBLE_EQ(axis.tick_step, c.step);
        EXPECT_EQ(axis.ticks, c.ticks);
    }
}

TEST(PercentAxis, AlwaysCoversTheUqlInAtMostTenTicks) {
    for (double uql = 0.001; uql <= 100.0; uql *= 1.07) {
        const PercentAxis axis = percent_axis(uql);
        EXPECT_GE(axis.max, std::fmin(uql * 1.15, 100.0) - 1e-12) << uql;
        EXPECT_LE(axis.max, 100.0) << uql;
        EXPECT_LE(axis.ticks, 10) << uql;
        EXPECT_GE(axis.ticks, 4) << uql;
        EXPECT_NEAR(axis.ticks * axis.tick_step, axis.max, 1e-9 * axis.max) << uql;
    }
}

}  // namespace
}  // namespace varnoke::plan
