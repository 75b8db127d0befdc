// The work limit of curve and assess: a request is weighed before anything is
// computed, refused as beyond the limit (not as bad usage) with what it would
// need, and the pictures and plans of a request count together.
#include "plan/requests/work_limit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/requests/assess_request.hpp"
#include "plan/requests/curve_request.hpp"

namespace varnoke::plan {
namespace {

// 10^9 units a stage, the band between the first acceptance and rejection
// numbers as wide: 10^9 weights of 8 bytes carried at every quality.
const std::string GIGANTIC = "1000000000/0/1000000000+1000000000/999999999/1000000000";
// Three stages of 1000 with bands of up to 2000 counts: within the limit
// for the table alone (binomial), beyond it in a lot or with four pictures.
const std::string WIDE = "1000/0/3000+1000/1000/3000+1000/2999/3000";
// Two stages of 3000 with a band of 2999: each alone within the limit, two
// of them beyond it.
const std::string NEAR_THE_LIMIT = "3000/0/3000+3000/2999/3000";

Checked<CurveRequest> curve(std::vector<std::string> plans, int pictures = 0,
                            std::optional<std::string> lot = std::nullopt) {
    CurveInput input;
    input.plans = std::move(plans);
    input.model.lot = std::move(lot);
    input.pictures = pictures;
    return check_curve(input);
}

TEST(WorkLimit, RefusesCurvesBeyondItWithWhatTheyWouldNeed) {
    const struct {
        std::vector<std::string> plans;
        int pictures;
        std::optional<std::string> lot;
        std::string named;  // the plan that costs most, in full notation
        std::string needs;  // a part of the problem
    } refused[] = {
        {{GIGANTIC}, 0, std::nullopt, GIGANTIC, "16.0 GB of memory at each quality"},
        {{WIDE}, 4, std::nullopt, WIDE, "units of work, beyond the limit of 8.0e+06 (a few seconds)"},
        {{WIDE}, 0, "100000", WIDE, "units of work"},
        {{"50/2", NEAR_THE_LIMIT, NEAR_THE_LIMIT}, 0, std::nullopt, NEAR_THE_LIMIT, "(this plan "},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.named + " with " + std::to_string(c.pictures) + " pictures");
        const Checked<CurveRequest> checked = curve(c.plans, c.pictures, c.lot);
        const RequestError* error = std::get_if<RequestError>(&checked);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->beyond_work_limit);
        EXPECT_EQ(error->parameter, "plan");
        EXPECT_EQ(error->value, c.named);
        EXPECT_TRUE(error->problem.starts_with("needs about ")) << error->problem;
        EXPECT_NE(error->problem.find(c.needs), std::string::npos) << error->problem;
    }
    // The same plans where the request asks for less.
    for (const auto& plans : {std::vector<std::string>{WIDE}, std::vector<std::string>{NEAR_THE_LIMIT},
                              std::vector<std::string>{"50/2", "80/1/4+80/4/5", "125/3"}}) {
        EXPECT_TRUE(std::holds_alternative<CurveRequest>(curve(plans))) << plans.front();
    }
}

TEST(WorkLimit, BadUsageStaysBadUsage) {
    const Checked<CurveRequest> checked = curve({"50/1/4+50/4/6"});
    const RequestError* error = std::get_if<RequestError>(&checked);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->beyond_work_limit);
}

TEST(WorkLimit, AssessWeighsItsPlanToo) {
    AssessInput input;
    input.risks.aql = "1";
    input.risks.uql = "5";
    input.plan = {GIGANTIC};
    const Checked<AssessRequest> gigantic = check_assess(input);
    const RequestError* error = std::get_if<RequestError>(&gigantic);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->beyond_work_limit);
    EXPECT_EQ(error->value, GIGANTIC);
    input.plan = {WIDE};
    EXPECT_TRUE(std::holds_alternative<AssessRequest>(check_assess(input)));
}

}  // namespace
}  // namespace varnoke::plan
