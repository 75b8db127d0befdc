// Percentages in the text output: three decimals at least, four significant
// digits always.
#include "plan/output/percent_text.hpp"

#include <gtest/gtest.h>

namespace varnoke::plan {
namespace {

TEST(PercentText, AtLeastFourSignificantDigits) {
    const struct {
        double percent;
        const char* text;
    } cases[] = {
        {0.0, "0.000"},
        {12.0614, "12.061"},
        {1.65514, "1.655"},
        {100.0, "100.000"},
        {0.5, "0.500"},
        {0.25, "0.250"},
        {0.0076018, "0.007602"},
        {0.000125, "0.000125"},
        {0.0000512932, "0.00005129"},
        {0.00099996, "0.001000"},
        {0.099996, "0.1000"},
        {0.1, "0.100"},
        {0.3 * (1.0 + 1e-10), "0.3000"},
        {5.0e-9, "0.000000005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percent_text(c.percent), c.text) << c.percent;
}

TEST(PercentText, AColumnTakesTheDecimalsOfItsFinestValue) {
    EXPECT_EQ(percent_decimals(0.000125), 6);
    EXPECT_EQ(percent_text(12.5, percent_decimals(0.000125)), "12.500000");
}

}  // namespace
}  // namespace varnoke::plan
