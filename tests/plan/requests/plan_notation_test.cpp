// The plan notation: every form read to its stages, and every malformed plan
// or broken rule refused with a message that names what is wrong.
#include "plan/requests/plan_notation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {
namespace {

std::vector<std::vector<std::int64_t>> stages_of(const exact::SamplingPlan& plan) {
    std::vector<std::vector<std::int64_t>> stages;
    for (const exact::Stage& s : plan.stages)
        stages.push_back({s.n, s.ac, s.re});
    return stages;
}

TEST(PlanNotation, EveryFormGivesItsStages) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::vector<std::vector<std::int64_t>>> plans;
        std::vector<std::string> labels;
    } cases[] = {
        {{"50", "2"}, {{{50, 2, 3}}}, {"n=50, ac=2"}},
        {{"50/2"}, {{{50, 2, 3}}}, {"n=50, ac=2"}},
        {{"50/2/3"}, {{{50, 2, 3}}}, {"n=50, ac=2"}},
        {{"50/1/4+50/4/5"}, {{{50, 1, 4}, {50, 4, 5}}}, {"50/1/4+50/4/5"}},
        {{"20/0/3+20/1/4+20/3/4"}, {{{20, 0, 3}, {20, 1, 4}, {20, 3, 4}}}, {"20/0/3+20/1/4+20/3/4"}},
        // # = no acceptance at that stage, as the multiple tables print it.
        {{"13/#/4+13/1/6+13/5/6"}, {{{13, -1, 4}, {13, 1, 6}, {13, 5, 6}}}, {"13/#/4+13/1/6+13/5/6"}},
        // Counts are decimal whatever their leading zeros.
        {{"050", "02"}, {{{50, 2, 3}}}, {"n=50, ac=2"}},
        {{"08/0"}, {{{8, 0, 1}}}, {"n=8, ac=0"}},
        // Pairs and one-argument plans mixed, in order.
        {{"50", "2", "80/7", "132", "3"},
         {{{50, 2, 3}}, {{80, 7, 8}}, {{132, 3, 4}}},
         {"n=50, ac=2", "n=80, ac=7", "n=132, ac=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const std::vector<NamedPlan> plans = read_plans(c.arguments);
        ASSERT_EQ(plans.size(), c.plans.size());
        for (std::size_t i = 0; i < plans.size(); ++i) {
            EXPECT_EQ(stages_of(plans[i].plan), c.plans[i]);
            EXPECT_EQ(plans[i].label, c.labels[i]);
        }
    }
}

TEST(PlanNotation, MalformedPlansAndBrokenRulesAreNamed) {
    const struct {
        std::vector<std::string> arguments;
        std::string value;    // the plan as typed, echoed
        std::string problem;  // a part of the message that says what is wrong
    } cases[] = {
        {{}, "", "at least one plan"},
        {{"50"}, "50", "no acceptance number"},
        {{"50", "2", "80"}, "80", "no acceptance number"},
        {{"50", "80/7"}, "50", "no acceptance number"},
        {{"0x32", "2"}, "0x32 2", "0x32 is not a whole decimal number"},
        {{"50", "-1"}, "50 -1", "acceptance number -1 is negative: it is a count"},
        {{"-50", "1"}, "-50 1", "sample size -50 is negative: it is a count"},
        {{"50", "-"}, "50 -", "- is not a whole decimal number"},
        {{"50", "+1"}, "50 +1", "+1 is not a whole decimal number"},
        {{"50", "2.5"}, "50 2.5", "2.5 is not"},
        {{"1e3/2"}, "1e3/2", "1e3 is not"},
        {{"50", " 2"}, "50  2", "is not a whole decimal number"},
        {{"50", ""}, "50 ", "acceptance number is missing"},
        {{"50/"}, "50/", "acceptance number is missing"},
        {{"/2"}, "/2", "sample size is missing"},
        {{"50/2+"}, "50/2+", "a stage is empty"},
        {{"50/1/4++50/4/5"}, "50/1/4++50/4/5", "a stage is empty"},
        {{"50/1/2/3"}, "50/1/2/3", "n/ac"},
        {{"50/2+50/3/4"}, "50/2+50/3/4", "stage 50/2 is not n/ac/re"},
        {{"99999999999/2"}, "99999999999/2", "above 1000000000"},
        {{"0", "0"}, "0 0", "sample size"},
        {{"50", "50"}, "50 50", "acceptance number"},
        {{"50/1/4+50/4/6"},
         "50/1/4+50/4/6",
         "rejection number of the last stage must be its acceptance number + 1"},
        {{"50/2/4"}, "50/2/4", "last stage"},
        {{"50/4/4+50/5/6"},
         "50/4/4+50/5/6",
         "acceptance number of stage 1 must be less than its rejection number"},
        {{"50/2/5+50/1/2"},
         "50/2/5+50/1/2",
         "acceptance number of stage 2 must not be less than that of the stage before"},
        {{"50/1/6+50/4/5"}, "50/1/6+50/4/5", "rejection number of stage 2 must not be less"},
        {{"50/#/2"}, "50/#/2", "acceptance number of stage 1 must not be negative"},
        {{"50/#"}, "50/#", "# is not a whole decimal number"},
        {{"50/0/3+50/#/4"}, "50/0/3+50/#/4", "acceptance number of stage 2 must not be negative"},
        {{"50/#/3+50/#/5+50/3/4"}, "50/#/3+50/#/5+50/3/4", "rejection number of stage 3 must not be less"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments)
            joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        try {
            read_plans(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.error.parameter, "plan");
            EXPECT_EQ(failure.error.value, c.value);
            EXPECT_NE(failure.error.problem.find(c.problem), std::string::npos) << failure.error.problem;
        }
    }
}

TEST(PlanNotation, AtMostTheLimitOfPlans) {
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i <= MAX_PLANS; ++i)
        arguments.push_back(std::to_string(10 * i) + "/1");
    EXPECT_EQ(read_plans(arguments).size(), MAX_PLANS);
    arguments.push_back("5/0");
    try {
        read_plans(arguments);
        ADD_FAILURE() << "accepted";
    } catch (const RequestFailure& failure) {
        EXPECT_NE(failure.error.problem.find("at most " + std::to_string(MAX_PLANS) + " plans"),
                  std::string::npos);
    }
}

TEST(PlanNotation, OnePlanOnlyWhereOneIsJudged) {
    EXPECT_EQ(read_one_plan({"50", "2"}).label, "n=50, ac=2");
    EXPECT_THROW(read_one_plan({"50", "2", "80/7"}), RequestFailure);
    EXPECT_THROW(read_one_plan({}), RequestFailure);
}

}  // namespace
}  // namespace varnoke::plan
