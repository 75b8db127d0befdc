// Sampling fractions printed as the standards write them.
#include "plan/output/fraction_text.hpp"

#include <gtest/gtest.h>

namespace varnoke::plan {
namespace {

TEST(FractionText, OneOverAWholeNumberOrTheDecimal) {
    EXPECT_EQ(fraction_text(0.5), "1/2");
    EXPECT_EQ(fraction_text(1.0 / 3), "1/3");
    EXPECT_EQ(fraction_text(1.0 / 7), "1/7");
    EXPECT_EQ(fraction_text(0.005), "1/200");
    EXPECT_EQ(fraction_text(1.0), "1");
    EXPECT_EQ(fraction_text(0.3), "0.3");
    EXPECT_EQ(fraction_text(0.75), "0.75");
    EXPECT_EQ(fraction_text(2.0 / 7), "0.2857142857");
}

}  // namespace
}  // namespace varnoke::plan
