// The readers of the special plans' values: a sampling fraction as a
// decimal or as the standards write it, and the lot of rectifying
// inspection for a sample of n.
#include "plan/requests/plan_parameters.hpp"

#include <gtest/gtest.h>

#include <string>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {
namespace {

TEST(SamplingFraction, ReadsDecimalsAndFractions) {
    const struct {
        const char* text;
        double f;
    } good[] = {{"0.25", 0.25}, {"1/4", 0.25}, {"1/200", 0.005}, {"2/4", 0.5},
                {"1", 1.0},     {"1/1", 1.0},  {"3e-2", 0.03},   {"007/100", 0.07}};
    for (const auto& c : good)
        EXPECT_EQ(read_sampling_fraction(c.text, "f"), c.f) << c.text;
    for (const char* bad :
         {"0", "0/5", "3/2", "1.5", "-0.1", "1/0", "1/", "/4", "a/b", "1/2/3", "", "0.5/1", "nan"}) {
        try {
            read_sampling_fraction(bad, "f");
            ADD_FAILURE() << bad << " was read";
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.error.parameter, "f") << bad;
            EXPECT_EQ(failure.error.value, bad) << bad;
        }
    }
}

TEST(LotForSample, TakesEitherLotOptionAndRefusesOneSmallerThanTheSample) {
    EXPECT_FALSE(read_lot_for_sample({}, std::nullopt, 20));
    EXPECT_EQ(read_lot_for_sample({}, std::string("1000"), 20), 1000);
    EXPECT_EQ(read_lot_for_sample(ModelInput{std::string("500"), false}, std::nullopt, 20), 500);
    EXPECT_EQ(read_lot_for_sample({}, std::string("20"), 20), 20);
    for (const auto& [model, size] :
         {std::pair{ModelInput{}, std::optional<std::string>("19")},
          std::pair{ModelInput{std::string("100"), false}, std::optional<std::string>("100")},
          std::pair{ModelInput{}, std::optional<std::string>("0")}}) {
        EXPECT_THROW(read_lot_for_sample(model, size, 20), RequestFailure);
    }
}

}  // namespace
}  // namespace varnoke::plan
