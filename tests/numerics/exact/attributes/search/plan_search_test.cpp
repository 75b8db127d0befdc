// The plan searches: published designs, the smallest-plan property against
// an exhaustive search with Boost.Math's distributions, large samples, and
// the refusals.
#include "numerics/exact/attributes/search/plan_search.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cstdint>
#include <string>

#include "numerics/exact/attributes/operating_characteristic.hpp"

namespace varnoke::exact {
namespace {

// Pa of the single plan (n, ac) straight from Boost.
double boost_acceptance(const Model& model, std::int64_t n, std::int64_t ac, double p) {
    const double k = static_cast<double>(ac);
    switch (model.kind) {
        case exact::ModelKind::binomial:
            return boost::math::cdf(boost::math::binomial_distribution<double>(double(n), p), k);
        case exact::ModelKind::poisson:
            return boost::math::cdf(boost::math::poisson_distribution<double>(double(n) * p), k);
        case exact::ModelKind::hypergeometric:
            break;
    }
    const std::int64_t d = exact::defectives_in_lot(p, model.lot);
    const std::int64_t least = std::max<std::int64_t>(0, n + d - model.lot), most = std::min(n, d);
    if (ac >= most) return 1.0;
    if (ac < least) return 0.0;
    return boost::math::cdf(
        boost::math::hypergeometric_distribution<double>(unsigned(d), unsigned(n), unsigned(model.lot)),
        unsigned(ac));
}

struct Published {
    exact::DesignProblem request;
    std::int64_t n, ac;
    double pa1, pa2;  // to four decimals; negative when not published
};

// The textbook designs for 5 % / 0.95 against 15 % / 0.10 under the three
// models, and the classroom program's known single binomial designs.
const Published published[] = {
    {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10}, 77, 7, 0.9615, 0.0925},
    {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .model = {exact::ModelKind::hypergeometric, 1000}},
     67,
     6,
     0.9564,
     0.0994},
    {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .model = {exact::ModelKind::poisson, 0}},
     79,
     7,
     0.9518,
     0.0963},
    {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.075}, 80, 7, -1, -1},
    {{.p1 = 0.01, .p2 = 0.05, .alpha = 0.02, .beta = 0.15}, 144, 4, -1, -1},
    {{.p1 = 0.01, .p2 = 0.05, .alpha = 0.05, .beta = 0.10}, 132, 3, -1, -1},
};

TEST(SinglePlanSearch, ReproducesPublishedDesigns) {
    for (const Published& row : published) {
        const exact::DesignProblem& r = row.request;
        SCOPED_TRACE(testing::Message() << r.p1 << "/" << r.alpha << " vs " << r.p2 << "/" << r.beta
                                        << " model " << int(r.model.kind) << " lot " << r.model.lot);
        const Design d = exact::design_plan(r);
        ASSERT_EQ(d.status, SearchStatus::found);
        ASSERT_EQ(d.plan.stages.size(), 1u);
        EXPECT_EQ(d.plan.stages[0].n, row.n);
        EXPECT_EQ(d.plan.stages[0].ac, row.ac);
        EXPECT_DOUBLE_EQ(d.pa_at_p1, boost_acceptance(r.model, row.n, row.ac, r.p1));
        EXPECT_DOUBLE_EQ(d.pa_at_p2, boost_acceptance(r.model, row.n, row.ac, r.p2));
        if (row.pa1 >= 0) {
            EXPECT_NEAR(d.pa_at_p1, row.pa1, 0.00005);
            EXPECT_NEAR(d.pa_at_p2, row.pa2, 0.00005);
        }
    }
}

const Model models[] = {{exact::ModelKind::binomial, 0},
                        {exact::ModelKind::poisson, 0},
                        {exact::ModelKind::hypergeometric, 400},
                        {exact::ModelKind::hypergeometric, 60}};

const struct {
    double p1, p2, alpha, beta;
} requests[] = {{0.02, 0.08, 0.05, 0.10}, {0.10, 0.25, 0.10, 0.10}, {0.03, 0.12, 0.05, 0.05},
                {0.30, 0.45, 0.05, 0.05}, {0.01, 0.20, 0.01, 0.01}, {0.05, 0.15, 0.05, 0.10}};

// Every smaller n, with every ac, fails a point; the found n with a smaller
// ac fails p1 (checked with Boost, independently of the search).
TEST(SinglePlanSearch, FindsTheSmallestNThenTheSmallestAc) {
    for (const Model& model : models) {
        for (const auto& q : requests) {
            SCOPED_TRACE(testing::Message() << q.p1 << "/" << q.alpha << " vs " << q.p2 << "/" << q.beta
                                            << " model " << int(model.kind) << " lot " << model.lot);
            const exact::DesignProblem r{
                .p1 = q.p1, .p2 = q.p2, .alpha = q.alpha, .beta = q.beta, .model = model};
            const Design d = exact::design_plan(r);
            if (model.kind == exact::ModelKind::hypergeometric &&
                exact::defectives_in_lot(q.p1, model.lot) >= exact::defectives_in_lot(q.p2, model.lot)) {
                EXPECT_EQ(d.status, SearchStatus::lot_too_small);
                continue;
            }
            ASSERT_EQ(d.status, SearchStatus::found);
            const auto meets = [&](std::int64_t n, std::int64_t ac) {
                return boost_acceptance(model, n, ac, q.p1) >= 1.0 - q.alpha &&
                       boost_acceptance(model, n, ac, q.p2) <= q.beta;
            };
            const Stage& s = d.plan.stages[0];
            EXPECT_TRUE(meets(s.n, s.ac));
            EXPECT_FALSE(exact::broken_plan_rule(d.plan).has_value());
            for (std::int64_t n = 1; n < s.n; ++n)
                for (std::int64_t ac = 0; ac < n; ++ac)
                    ASSERT_FALSE(meets(n, ac)) << n << "/" << ac;
            for (std::int64_t ac = 0; ac < s.ac; ++ac)
                ASSERT_FALSE(meets(s.n, ac)) << s.n << "/" << ac;
        }
    }
}

// No upper bound on n: 1 % against 1.05 % needs a sample of about 347,000.
TEST(SinglePlanSearch, FindsPlansOfSeveralHundredThousandUnits) {
    const exact::DesignProblem r{.p1 = 0.01, .p2 = 0.0105, .alpha = 0.05, .beta = 0.10};
    const Design d = exact::design_plan(r);
    ASSERT_EQ(d.status, SearchStatus::found);
    const Stage& s = d.plan.stages[0];
    EXPECT_GT(s.n, 340000);
    EXPECT_LT(s.n, 355000);
    const Model binomial{};
    EXPECT_GE(boost_acceptance(binomial, s.n, s.ac, r.p1), 0.95);
    EXPECT_LE(boost_acceptance(binomial, s.n, s.ac, r.p2), 0.10);
    // One unit fewer fails p2, at the same ac; the ac below fails p1.
    EXPECT_GT(boost_acceptance(binomial, s.n - 1, s.ac, r.p2), 0.10);
    EXPECT_LT(boost_acceptance(binomial, s.n, s.ac - 1, r.p1), 0.95);
}

// Double plans (n, n) against an exhaustive search over every smaller
// first sample and every set of numbers, with the exact OC.
// Double plans (n, n) against an exhaustive search over every first sample
// up to the found one and every set of numbers, with the exact OC. The
// requests have small answers (n1 from 9 to 20) to keep the search short.
struct DoubleRequest {
    Model model;
    double p1, p2, alpha, beta;
};

class DoublePlanSearch : public testing::TestWithParam<DoubleRequest> {};

TEST_P(DoublePlanSearch, FindsTheFirstPlanInTheDocumentedOrder) {
    const DoubleRequest& q = GetParam();
    const Model& model = q.model;
    SCOPED_TRACE(testing::Message() << q.p1 << "/" << q.alpha << " vs " << q.p2 << "/" << q.beta << " model "
                                    << int(model.kind) << " lot " << model.lot);
    const exact::DesignProblem r{
        .p1 = q.p1, .p2 = q.p2, .alpha = q.alpha, .beta = q.beta, .model = model, .stages = 2};
    const Design d = exact::design_plan(r);
    ASSERT_EQ(d.status, SearchStatus::found);
    ASSERT_EQ(d.plan.stages.size(), 2u);
    EXPECT_FALSE(exact::broken_plan_rule(d.plan).has_value());
    const auto pa = [&](const SamplingPlan& plan, double p) {
        return model.kind == exact::ModelKind::hypergeometric
                   ? operating_point_in_lot(plan, model.lot, exact::defectives_in_lot(p, model.lot)).pa
                   : operating_point(plan, model.kind, p).pa;
    };
    const auto meets = [&](const SamplingPlan& plan) {
        return pa(plan, q.p1) >= 1.0 - q.alpha && pa(plan, q.p2) <= q.beta;
    };
    EXPECT_TRUE(meets(d.plan));
    EXPECT_EQ(d.pa_at_p1, pa(d.plan, q.p1));
    const Stage first = d.plan.stages[0], second = d.plan.stages[1];
    EXPECT_EQ(first.n, second.n);
    // Every plan before it in the order fails.
    for (std::int64_t m = 1; m <= first.n; ++m) {
        for (std::int64_t ac1 = 0; ac1 < m; ++ac1) {
            for (std::int64_t re1 = ac1 + 2; re1 <= 2 * m; ++re1) {
                for (std::int64_t ac2 = std::max(ac1, re1 - 1); ac2 < 2 * m; ++ac2) {
                    const bool before =
                        m < first.n ||
                        (ac1 < first.ac ||
                         (ac1 == first.ac && (re1 < first.re || (re1 == first.re && ac2 < second.ac))));
                    if (!before) continue;
                    const SamplingPlan plan{{{m, ac1, re1}, {m, ac2, ac2 + 1}}};
                    ASSERT_FALSE(meets(plan)) << m << "/" << ac1 << "/" << re1 << "+" << m << "/" << ac2;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallAnswers, DoublePlanSearch,
    testing::Values(DoubleRequest{{exact::ModelKind::binomial, 0}, 0.10, 0.30, 0.05, 0.10},
                    DoubleRequest{{exact::ModelKind::binomial, 0}, 0.05, 0.25, 0.05, 0.10},
                    DoubleRequest{{exact::ModelKind::binomial, 0}, 0.10, 0.40, 0.05, 0.10},
                    DoubleRequest{{exact::ModelKind::poisson, 0}, 0.10, 0.30, 0.05, 0.10},
                    DoubleRequest{{exact::ModelKind::poisson, 0}, 0.05, 0.25, 0.10, 0.10},
                    DoubleRequest{{exact::ModelKind::hypergeometric, 100}, 0.10, 0.30, 0.05, 0.10},
                    DoubleRequest{{exact::ModelKind::hypergeometric, 60}, 0.05, 0.25, 0.05, 0.10}));

TEST(PlanSearch, RefusesRequestsNoPlanCanMeet) {
    const struct {
        exact::DesignProblem request;
        SearchStatus status;
    } cases[] = {
        {{.p1 = 0.15, .p2 = 0.05, .alpha = 0.05, .beta = 0.10}, SearchStatus::points_not_increasing},
        {{.p1 = 0.05, .p2 = 0.05, .alpha = 0.05, .beta = 0.10}, SearchStatus::points_not_increasing},
        {{.p1 = 0.0, .p2 = 0.05, .alpha = 0.05, .beta = 0.10}, SearchStatus::points_out_of_range},
        {{.p1 = 0.05, .p2 = 1.0, .alpha = 0.05, .beta = 0.10}, SearchStatus::points_out_of_range},
        {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.5, .beta = 0.10}, SearchStatus::risks_out_of_range},
        {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.0}, SearchStatus::risks_out_of_range},
        {{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .stages = 3},
         SearchStatus::stages_not_supported},
        // 5 % and 6 % of a lot of 20 are both one unit.
        {{.p1 = 0.05,
          .p2 = 0.06,
          .alpha = 0.05,
          .beta = 0.10,
          .model = {exact::ModelKind::hypergeometric, 20}},
         SearchStatus::lot_too_small},
        {{.p1 = 0.05,
          .p2 = 0.15,
          .alpha = 0.05,
          .beta = 0.10,
          .model = {exact::ModelKind::hypergeometric, 0}},
         SearchStatus::lot_out_of_range},
    };
    for (const auto& c : cases) {
        const Design d = exact::design_plan(c.request);
        EXPECT_EQ(d.status, c.status) << exact::search_refusal(c.status);
        EXPECT_NE(exact::search_refusal(d.status)[0], '\0');
    }
}

// The smallest lot where the points differ always has a single plan: the
// whole lot, accepting at D1.
TEST(PlanSearch, SmallLotsStillHaveASinglePlan) {
    const exact::DesignProblem r{
        .p1 = 0.1, .p2 = 0.2, .alpha = 0.05, .beta = 0.10, .model = {exact::ModelKind::hypergeometric, 10}};
    const Design d = exact::design_plan(r);
    ASSERT_EQ(d.status, SearchStatus::found);
    EXPECT_EQ(d.defectives_at_p1, 1);
    EXPECT_EQ(d.defectives_at_p2, 2);
    EXPECT_GE(d.pa_at_p1, 0.95);
    EXPECT_LE(d.pa_at_p2, 0.10);
}

// The double search stops at its work limit instead of running for hours, and
// a limit that suffices gives the same plan as no practical limit.
TEST(PlanSearch, DoublePlansStopAtTheWorkLimit) {
    exact::DesignProblem r{.p1 = 0.01, .p2 = 0.015, .alpha = 0.05, .beta = 0.10, .stages = 2};
    const Design unlimited = exact::design_plan(r);
    ASSERT_EQ(unlimited.status, SearchStatus::found);
    r.double_plan_work_limit = 1000;
    const Design cut = exact::design_plan(r);
    EXPECT_EQ(cut.status, SearchStatus::work_limit_reached);
    EXPECT_NE(exact::search_refusal(cut.status)[0], '\0');
    r.double_plan_work_limit = exact::DOUBLE_PLAN_SEARCH_WORK_LIMIT;
    EXPECT_EQ(exact::design_plan(r).plan.stages[0].n, unlimited.plan.stages[0].n);
}

// A design stays within the largest total sample asked for (the commands
// read counts up to 10^9): a bound one unit below the smallest plan refuses
// the request as needing a larger sample, under every model and for double
// plans alike; a bound at the plan gives it.
TEST(PlanSearch, StaysWithinTheLargestSample) {
    for (const Model model : {Model{exact::ModelKind::binomial, 0}, Model{exact::ModelKind::poisson, 0},
                              Model{exact::ModelKind::hypergeometric, 1000}}) {
        for (const int stages : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "model " << int(model.kind) << ", stages " << stages);
            exact::DesignProblem r{
                .p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10, .model = model, .stages = stages};
            const Design free = exact::design_plan(r);
            ASSERT_EQ(free.status, SearchStatus::found);
            const std::int64_t total = exact::cumulative_sample_size(free.plan);
            r.largest_sample = total;
            const Design at = exact::design_plan(r);
            ASSERT_EQ(at.status, SearchStatus::found);
            EXPECT_EQ(exact::cumulative_sample_size(at.plan), total);
            r.largest_sample = total - 1;
            EXPECT_EQ(exact::design_plan(r).status, SearchStatus::sample_too_large);
        }
    }
    exact::DesignProblem bad{.p1 = 0.05, .p2 = 0.15, .alpha = 0.05, .beta = 0.10};
    bad.largest_sample = 0;
    EXPECT_EQ(exact::design_plan(bad).status, SearchStatus::sample_bound_out_of_range);
}

// 10^-6 % against 2 * 10^-6 %, risks 0.05: the smallest plan takes
// 1,570,740,506 units, beyond the default bound of 10^9; so does any plan
// for 10^-300 %. Neither refusal speaks of a lot, as there is none.
TEST(PlanSearch, RequestsBeyondTheLargestSampleSaySo) {
    exact::DesignProblem r{.p1 = 1e-8, .p2 = 2e-8, .alpha = 0.05, .beta = 0.05};
    EXPECT_EQ(r.largest_sample, exact::MAX_DESIGN_SAMPLE);
    const Design refused = exact::design_plan(r);
    EXPECT_EQ(refused.status, SearchStatus::sample_too_large);
    EXPECT_FALSE(exact::is_bad_request(refused.status));
    const std::string sentence = exact::search_refusal(refused.status);
    EXPECT_NE(sentence.find("1000000000"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("lot"), std::string::npos) << sentence;
    // Past the bound the plan is the one that needs more (checked with Boost).
    r.largest_sample = 2'000'000'000;
    const Design beyond = exact::design_plan(r);
    ASSERT_EQ(beyond.status, SearchStatus::found);
    const Stage s = beyond.plan.stages[0];
    EXPECT_EQ(s.n, 1570740506);
    EXPECT_GE(boost_acceptance(Model{}, s.n, s.ac, r.p1), 0.95);
    EXPECT_LE(boost_acceptance(Model{}, s.n, s.ac, r.p2), 0.05);
    EXPECT_GT(boost_acceptance(Model{}, s.n - 1, s.ac, r.p2), 0.05);
    for (const int stages : {1, 2}) {
        const exact::DesignProblem tiny{
            .p1 = 1e-302, .p2 = 2e-302, .alpha = 0.05, .beta = 0.05, .stages = stages};
        EXPECT_EQ(exact::design_plan(tiny).status, SearchStatus::sample_too_large);
    }
}

// The double search's work limit holds, counted in its own units: searches
// that cannot end within it (1 % against 1.05 %, first samples of some
// 230,000; 40 % against 40.5 % in a lot of a million, whose tables would
// grow to gigabytes) stop within one step past the limit, whatever the
// limit; a search that ends reports the work it took.
TEST(PlanSearch, DoubleSearchWorkLimitHolds) {
    const exact::DesignProblem searches[] = {
        {.p1 = 0.01, .p2 = 0.0105, .alpha = 0.05, .beta = 0.10, .stages = 2},
        {.p1 = 0.40,
         .p2 = 0.405,
         .alpha = 0.05,
         .beta = 0.05,
         .model = {exact::ModelKind::hypergeometric, 1000000},
         .stages = 2},
    };
    for (exact::DesignProblem r : searches) {
        for (const std::int64_t limit : {std::int64_t{1'000'000}, std::int64_t{100'000'000}}) {
            SCOPED_TRACE(testing::Message() << r.p1 << " against " << r.p2 << ", limit " << limit);
            r.double_plan_work_limit = limit;
            const Design d = exact::design_plan(r);
            EXPECT_EQ(d.status, SearchStatus::work_limit_reached);
            EXPECT_GT(d.work, limit);
            // One step: a sum of up to 2 m terms and the probabilities it computes.
            EXPECT_LE(d.work, limit + 20'000'000);
        }
    }
    const exact::DesignProblem small{.p1 = 0.01, .p2 = 0.015, .alpha = 0.05, .beta = 0.10, .stages = 2};
    const Design found = exact::design_plan(small);
    ASSERT_EQ(found.status, SearchStatus::found);
    EXPECT_GT(found.work, 0);
    EXPECT_LE(found.work, exact::DOUBLE_PLAN_SEARCH_WORK_LIMIT);
}

}  // namespace
}  // namespace varnoke::exact
