// The plans of least inspection: for small lots against an exhaustive search
// of every plan up to the lot size, and against the published single-sampling
// tables of Dodge and Romig, where each tabled plan is either found again or
// beaten: the plan found meets the requirement exactly and inspects less at
// the process average than the tabled one, whenever the tabled one meets it.
#include "numerics/exact/attributes/search/least_ati_design.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/rectifying_sampling.hpp"

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

OperatingPoint oc(const SamplingPlan& plan, ModelKind kind, std::int64_t lot, double q) {
    return kind == ModelKind::hypergeometric ? operating_point_in_lot(plan, lot, defectives_in_lot(q, lot))
                                             : operating_point(plan, kind, q);
}

double ati(const SamplingPlan& plan, const exact::LeastInspectionProblem& r) {
    return exact::average_total_inspection(plan, oc(plan, r.kind, r.lot, r.process_average), r.lot);
}

// Every plan of the searched shapes that fits the lot.
void every_plan(const exact::LeastInspectionProblem& r,
                const std::function<void(const SamplingPlan&)>& visit) {
    if (r.stages == 1) {
        for (std::int64_t n = 1; n <= r.lot; ++n)
            for (std::int64_t c = 0; c < n; ++c)
                visit(single(n, c));
        return;
    }
    for (std::int64_t n1 = 1; 3 * n1 <= r.lot; ++n1)
        for (std::int64_t c2 = 1; c2 < 3 * n1; ++c2)
            for (std::int64_t c1 = 0; c1 < c2 && c1 < n1; ++c1)
                visit(exact::classic_double_plan(n1, c1, c2));
}

std::string describe(const SamplingPlan& plan) {
    std::string s;
    for (const Stage& st : plan.stages)
        s += (s.empty() ? "" : "+") + std::to_string(st.n) + "/" + std::to_string(st.ac) + "/" +
             std::to_string(st.re);
    return s;
}

// The least ATI over every plan that `meets` the requirement.
double least_ati_by_exhaustion(const exact::LeastInspectionProblem& r,
                               const std::function<bool(const SamplingPlan&)>& meets) {
    double least = INFINITY;
    every_plan(r, [&](const SamplingPlan& plan) {
        if (meets(plan)) least = std::min(least, ati(plan, r));
    });
    return least;
}

const ModelKind models[] = {ModelKind::binomial, ModelKind::hypergeometric, ModelKind::poisson};

TEST(LeastInspection, LtpdEqualsExhaustiveSearch) {
    for (const std::size_t stages : {std::size_t{1}, std::size_t{2}}) {
        for (const ModelKind kind : models) {
            for (const std::int64_t lot : {std::int64_t{25}, std::int64_t{60}}) {
                for (const double average : {0.0, 0.01, 0.05}) {
                    for (const double ltpd : {0.1, 0.2}) {
                        const exact::LeastInspectionProblem r{kind, lot, average, stages};
                        SCOPED_TRACE(testing::Message() << stages << " stages, model " << int(kind) << ", N "
                                                        << lot << ", p " << average << ", LTPD " << ltpd);
                        const LeastInspectionDesign d = exact::least_inspection_for_ltpd(r, ltpd, 0.10);
                        const auto meets = [&](const SamplingPlan& plan) {
                            return oc(plan, kind, lot, ltpd).pa <= 0.10;
                        };
                        const double least = least_ati_by_exhaustion(r, meets);
                        if (std::isinf(least)) {
                            EXPECT_EQ(d.status, SearchStatus::no_plan);
                            continue;
                        }
                        ASSERT_EQ(d.status, SearchStatus::found);
                        EXPECT_TRUE(meets(d.plan)) << describe(d.plan);
                        EXPECT_LE(d.pa_at_ltpd, 0.10);
                        EXPECT_NEAR(d.ati, least, 1e-12 * double(lot));
                        EXPECT_EQ(d.ati, ati(d.plan, r));
                    }
                }
            }
        }
    }
}

// Every AOQL of the exhaustive search is a full maximisation: the double
// plans, of which a lot of 30 already has about 1,500, get fewer cases.
TEST(LeastInspection, AoqlEqualsExhaustiveSearch) {
    const struct {
        std::size_t stages;
        ModelKind kind;
        std::int64_t lot;
        double average, limit;
    } cases[] = {
        {1, ModelKind::binomial, 24, 0.0, 0.03},        {1, ModelKind::binomial, 45, 0.02, 0.03},
        {1, ModelKind::binomial, 45, 0.08, 0.06},       {1, ModelKind::poisson, 45, 0.02, 0.06},
        {1, ModelKind::poisson, 45, 0.08, 0.03},        {1, ModelKind::hypergeometric, 24, 0.0, 0.06},
        {1, ModelKind::hypergeometric, 45, 0.02, 0.03}, {1, ModelKind::hypergeometric, 45, 0.08, 0.06},
        {2, ModelKind::binomial, 30, 0.02, 0.06},       {2, ModelKind::binomial, 30, 0.08, 0.06},
        {2, ModelKind::poisson, 30, 0.08, 0.06},        {2, ModelKind::hypergeometric, 30, 0.08, 0.06},
        {2, ModelKind::hypergeometric, 24, 0.0, 0.03},
    };
    for (const auto& c : cases) {
        const exact::LeastInspectionProblem r{c.kind, c.lot, c.average, c.stages};
        SCOPED_TRACE(testing::Message() << c.stages << " stages, model " << int(c.kind) << ", N " << c.lot
                                        << ", p " << c.average << ", AOQL " << c.limit);
        const LeastInspectionDesign d = exact::least_inspection_for_aoql(r, c.limit);
        const auto meets = [&](const SamplingPlan& plan) {
            return exact::average_outgoing_quality_limit(plan, c.kind, c.lot).aoql <= c.limit;
        };
        const double least = least_ati_by_exhaustion(r, meets);
        if (std::isinf(least)) {  // no double plan inspects enough of a small lot
            EXPECT_EQ(d.status, SearchStatus::no_plan);
            continue;
        }
        ASSERT_EQ(d.status, SearchStatus::found);
        EXPECT_TRUE(meets(d.plan)) << describe(d.plan);
        EXPECT_LE(d.aoql.aoql, c.limit);
        EXPECT_NEAR(d.ati, least, 1e-12 * double(c.lot));
    }
}

TEST(LeastInspection, RefusesImpossibleRequests) {
    const exact::LeastInspectionProblem ok{ModelKind::binomial, 1000, 0.01, 1};
    const struct {
        exact::LeastInspectionProblem request;
        double ltpd, beta;
        SearchStatus status;
    } cases[] = {
        {ok, 0.01, 0.1, SearchStatus::points_not_increasing},   // LTPD at the process average
        {ok, 0.005, 0.1, SearchStatus::points_not_increasing},  // below it
        {ok, 0.05, 0.0, SearchStatus::risks_out_of_range},
        {ok, 0.05, 1.0, SearchStatus::risks_out_of_range},
        {ok, 1.0, 0.1, SearchStatus::points_out_of_range},
        {{ModelKind::binomial, 0, 0.01, 1}, 0.05, 0.1, SearchStatus::lot_out_of_range},
        {{ModelKind::binomial, 1000, 0.01, 3}, 0.05, 0.1, SearchStatus::stages_not_supported},
        {{ModelKind::binomial, 1000, -0.01, 1}, 0.05, 0.1, SearchStatus::average_out_of_range},
        {{ModelKind::binomial, 1000, NAN, 1}, 0.05, 0.1, SearchStatus::average_out_of_range},
        // D = 1 for both in a lot of 40.
        {{ModelKind::hypergeometric, 40, 0.02, 1}, 0.03, 0.1, SearchStatus::points_in_same_unit},
        // (1 - 0.01)^100 > 0.1: no binomial plan within a lot of 100 reaches the LTPD ...
        {{ModelKind::binomial, 100, 0.001, 1}, 0.01, 0.1, SearchStatus::no_plan},
        // ... but inspecting the whole lot always does when it holds a nonconforming unit.
        {{ModelKind::hypergeometric, 100, 0.001, 1}, 0.01, 0.1, SearchStatus::found},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.request.lot << ", p " << c.request.process_average
                                        << ", LTPD " << c.ltpd << ", beta " << c.beta);
        const LeastInspectionDesign d = exact::least_inspection_for_ltpd(c.request, c.ltpd, c.beta);
        EXPECT_EQ(d.status, c.status) << exact::search_refusal(d.status);
        if (c.status != SearchStatus::found) {
            EXPECT_STRNE(exact::search_refusal(d.status), "");
            EXPECT_EQ(exact::is_bad_request(d.status), c.status != SearchStatus::no_plan);
        }
    }
    EXPECT_EQ(exact::least_inspection_for_aoql(ok, 0.0).status, SearchStatus::points_out_of_range);
    EXPECT_EQ(exact::least_inspection_for_aoql(ok, 1.0).status, SearchStatus::points_out_of_range);
    // Any AOQL is met by inspecting the whole lot.
    const LeastInspectionDesign whole =
        exact::least_inspection_for_aoql({ModelKind::binomial, 10, 0.5, 1}, 1e-6);
    ASSERT_EQ(whole.status, SearchStatus::found);
    EXPECT_EQ(whole.aoql.aoql, 0.0);
    EXPECT_DOUBLE_EQ(whole.ati, 10.0);
}

// ---- the published tables -------------------------------------------------

// H. F. Dodge and H. G. Romig, Sampling Inspection Tables, 2nd ed. (1959):
// single sampling for AOQL = 3.0 % and for LTPD = 1.0 % (consumer's risk
// 0.10). Each row: the upper end of the lot-size range, the upper end of
// the process-average column (percent), the tabled n and c, and the
// tabled LTPD (AOQL table) or AOQL (LTPD table) in percent. Transcribed
// from the machine-readable copy in the CRAN package Planesmuestra (data
// lot_size_DR); the rows "all" (inspect the whole lot) are left out.
struct TabledPlan {
    std::int64_t lot;
    double average_percent;
    std::int64_t n, c;
    double other_percent;
};

const TabledPlan aoql_3_percent[] = {
    {50, 0.06, 10, 0, 19},      {100, 0.06, 11, 0, 18},     {200, 0.06, 12, 0, 17},
    {300, 0.06, 12, 0, 17},     {400, 0.06, 12, 0, 17.1},   {500, 0.06, 12, 0, 17.2},
    {600, 0.06, 12, 0, 17.3},   {800, 0.06, 12, 0, 17.3},   {1000, 0.06, 12, 0, 17.4},
    {2000, 0.06, 12, 0, 17.5},  {3000, 0.06, 12, 0, 17.5},  {4000, 0.06, 12, 0, 17.5},
    {5000, 0.06, 28, 1, 13.8},  {7000, 0.06, 28, 1, 13.8},  {10000, 0.06, 28, 1, 13.9},
    {20000, 0.06, 28, 1, 13.9}, {50000, 0.06, 28, 1, 13.9}, {100000, 0.06, 28, 1, 13.9},
    {50, 0.6, 10, 0, 19},       {100, 0.6, 11, 0, 18},      {200, 0.6, 12, 0, 17},
    {300, 0.6, 12, 0, 17},      {400, 0.6, 12, 0, 17.1},    {500, 0.6, 27, 1, 14.1},
    {600, 0.6, 27, 1, 14.2},    {800, 0.6, 27, 1, 14.2},    {1000, 0.6, 27, 1, 14.2},
    {2000, 0.6, 28, 1, 13.8},   {3000, 0.6, 28, 1, 13.8},   {4000, 0.6, 28, 1, 13.8},
    {5000, 0.6, 28, 1, 13.8},   {7000, 0.6, 45, 2, 11.8},   {10000, 0.6, 46, 2, 11.6},
    {20000, 0.6, 46, 2, 11.7},  {50000, 0.6, 65, 3, 10.3},  {100000, 0.6, 65, 3, 10.3},
    {50, 1.2, 10, 0, 19},       {100, 1.2, 11, 0, 18},      {200, 1.2, 26, 0, 17},
    {300, 1.2, 26, 1, 14.6},    {400, 1.2, 27, 1, 14.7},    {500, 1.2, 27, 1, 14.1},
    {600, 1.2, 27, 1, 14.2},    {800, 1.2, 44, 1, 14.2},    {1000, 1.2, 45, 2, 11.8},
    {2000, 1.2, 45, 2, 11.7},   {3000, 1.2, 65, 2, 11.7},   {4000, 1.2, 65, 3, 10.3},
    {5000, 1.2, 65, 3, 10.3},   {7000, 1.2, 65, 3, 10.3},   {10000, 1.2, 65, 3, 10.3},
    {20000, 1.2, 85, 4, 9.5},   {50000, 1.2, 105, 5, 8.8},  {100000, 1.2, 125, 6, 8.4},
    {50, 1.8, 10, 0, 19},       {100, 1.8, 11, 0, 18},      {200, 1.8, 25, 1, 15.1},
    {300, 1.8, 26, 1, 14.6},    {400, 1.8, 26, 1, 14.7},    {500, 1.8, 42, 2, 12.4},
    {600, 1.8, 42, 2, 12.4},    {800, 1.8, 43, 2, 12.1},    {1000, 1.8, 44, 2, 11.8},
    {2000, 1.8, 65, 3, 10.2},   {3000, 1.8, 65, 3, 10.2},   {4000, 1.8, 85, 4, 9.5},
    {5000, 1.8, 85, 4, 9.5},    {7000, 1.8, 105, 5, 8.8},   {10000, 1.8, 105, 5, 8.8},
    {20000, 1.8, 125, 6, 8.4},  {50000, 1.8, 170, 8, 7.6},  {100000, 1.8, 215, 10, 7.2},
    {50, 2.4, 10, 0, 19},       {100, 2.4, 11, 0, 18},      {200, 2.4, 25, 1, 15.1},
    {300, 2.4, 26, 1, 14.6},    {400, 2.4, 41, 2, 12.7},    {500, 2.4, 42, 2, 12.4},
    {600, 2.4, 42, 2, 12.4},    {800, 2.4, 60, 3, 10.9},    {1000, 2.4, 60, 3, 11},
    {2000, 2.4, 80, 4, 9.8},    {3000, 2.4, 100, 5, 9.1},   {4000, 2.4, 125, 6, 8.4},
    {5000, 2.4, 125, 6, 8.4},   {7000, 2.4, 145, 7, 8.1},   {10000, 2.4, 170, 8, 7.6},
    {20000, 2.4, 215, 10, 7.2}, {50000, 2.4, 310, 14, 6.5}, {100000, 2.4, 385, 17, 6.2},
    {50, 3, 10, 0, 19},         {100, 3, 22, 1, 16.4},      {200, 3, 25, 1, 15.1},
    {300, 3, 40, 2, 12.8},      {400, 3, 41, 2, 12.7},      {500, 3, 42, 2, 12.4},
    {600, 3, 60, 3, 10.8},      {800, 3, 60, 3, 10.9},      {1000, 3, 80, 4, 9.8},
    {2000, 3, 100, 5, 9.1},     {3000, 3, 140, 7, 8.2},     {4000, 3, 165, 8, 7.8},
    {5000, 3, 210, 10, 7.4},    {7000, 3, 235, 11, 7.1},    {10000, 3, 280, 13, 6.8},
    {20000, 3, 380, 17, 6.2},   {50000, 3, 560, 24, 5.7},   {100000, 3, 690, 29, 5.4},
};

const TabledPlan ltpd_1_percent[] = {
    {150, 0.01, 120, 0, 0.06},     {200, 0.01, 140, 0, 0.08},    {300, 0.01, 165, 0, 0.1},
    {400, 0.01, 175, 0, 0.12},     {500, 0.01, 180, 0, 0.13},    {600, 0.01, 190, 0, 0.13},
    {800, 0.01, 200, 0, 0.14},     {1000, 0.01, 205, 0, 0.14},   {2000, 0.01, 220, 0, 0.15},
    {3000, 0.01, 220, 0, 0.15},    {4000, 0.01, 225, 0, 0.15},   {5000, 0.01, 225, 0, 0.16},
    {7000, 0.01, 230, 0, 0.16},    {10000, 0.01, 230, 0, 0.16},  {20000, 0.01, 390, 1, 0.21},
    {50000, 0.01, 390, 1, 0.21},   {100000, 0.01, 390, 1, 0.21}, {150, 0.1, 120, 0, 0.06},
    {200, 0.1, 140, 0, 0.08},      {300, 0.1, 165, 0, 0.1},      {400, 0.1, 175, 0, 0.12},
    {500, 0.1, 180, 0, 0.13},      {600, 0.1, 190, 0, 0.13},     {800, 0.1, 200, 0, 0.14},
    {1000, 0.1, 205, 0, 0.14},     {2000, 0.1, 220, 0, 0.15},    {3000, 0.1, 375, 1, 0.2},
    {4000, 0.1, 380, 1, 0.2},      {5000, 0.1, 380, 1, 0.2},     {7000, 0.1, 385, 1, 0.21},
    {10000, 0.1, 520, 2, 0.25},    {20000, 0.1, 525, 2, 0.26},   {50000, 0.1, 530, 2, 0.26},
    {100000, 0.1, 670, 3, 0.29},   {150, 0.2, 120, 0, 0.06},     {200, 0.2, 140, 0, 0.08},
    {300, 0.2, 165, 0, 0.1},       {400, 0.2, 175, 0, 0.12},     {500, 0.2, 180, 0, 0.13},
    {600, 0.2, 190, 0, 0.13},      {800, 0.2, 200, 0, 0.14},     {1000, 0.2, 205, 0, 0.14},
    {2000, 0.2, 360, 1, 0.19},     {3000, 0.2, 505, 2, 0.23},    {4000, 0.2, 510, 2, 0.23},
    {5000, 0.2, 520, 2, 0.24},     {7000, 0.2, 655, 3, 0.27},    {10000, 0.2, 660, 3, 0.28},
    {20000, 0.2, 785, 4, 0.31},    {50000, 0.2, 920, 5, 0.34},   {100000, 0.2, 1040, 6, 0.36},
    {150, 0.3, 120, 0, 0.06},      {200, 0.3, 140, 0, 0.08},     {300, 0.3, 165, 0, 0.1},
    {400, 0.3, 175, 0, 0.12},      {500, 0.3, 180, 0, 0.13},     {600, 0.3, 190, 0, 0.13},
    {800, 0.3, 330, 1, 0.15},      {1000, 0.3, 335, 1, 0.17},    {2000, 0.3, 490, 2, 0.21},
    {3000, 0.3, 630, 3, 0.24},     {4000, 0.3, 645, 3, 0.25},    {5000, 0.3, 770, 4, 0.28},
    {7000, 0.3, 780, 4, 0.29},     {10000, 0.3, 910, 5, 0.32},   {20000, 0.3, 1040, 6, 0.35},
    {50000, 0.3, 1300, 8, 0.39},   {100000, 0.3, 1420, 9, 0.41}, {150, 0.4, 120, 0, 0.06},
    {200, 0.4, 140, 0, 0.08},      {300, 0.4, 165, 0, 0.1},      {400, 0.4, 175, 0, 0.12},
    {500, 0.4, 180, 0, 0.13},      {600, 0.4, 190, 0, 0.13},     {800, 0.4, 330, 1, 0.15},
    {1000, 0.4, 335, 1, 0.17},     {2000, 0.4, 490, 2, 0.21},    {3000, 0.4, 745, 4, 0.26},
    {4000, 0.4, 880, 5, 0.28},     {5000, 0.4, 895, 5, 0.29},    {7000, 0.4, 1020, 6, 0.32},
    {10000, 0.4, 1150, 7, 0.34},   {20000, 0.4, 1400, 9, 0.39},  {50000, 0.4, 1890, 13, 0.44},
    {100000, 0.4, 2120, 15, 0.47}, {150, 0.5, 120, 0, 0.06},     {200, 0.5, 140, 0, 0.08},
    {300, 0.5, 165, 0, 0.1},       {400, 0.5, 175, 0, 0.12},     {500, 0.5, 180, 0, 0.13},
    {600, 0.5, 305, 1, 0.14},      {800, 0.5, 330, 1, 0.15},     {1000, 0.5, 335, 1, 0.17},
    {2000, 0.5, 610, 3, 0.22},     {3000, 0.5, 870, 5, 0.26},    {4000, 0.5, 1000, 6, 0.29},
    {5000, 0.5, 1120, 7, 0.31},    {7000, 0.5, 1260, 8, 0.34},   {10000, 0.5, 1500, 10, 0.37},
    {20000, 0.5, 1980, 14, 0.43},  {50000, 0.5, 2570, 19, 0.48}, {100000, 0.5, 3150, 23, 0.5},
};

// Binomial model, at the upper ends of the table's ranges. The tables were
// computed with the Poisson approximation, so some tabled plans miss the
// requirement by a little when computed exactly; those are only reported.
// Where no binomial plan within the lot reaches the LTPD (the smallest lots
// of the LTPD table, which were computed for the finite lot), the lot's own
// model is used.
void compare_with_table(const TabledPlan& t, bool aoql_table) {
    const double average = t.average_percent / 100.0;
    exact::LeastInspectionProblem r{ModelKind::binomial, t.lot, average, 1};
    if (!aoql_table && exact::least_inspection_for_ltpd(r, 0.01, 0.10).status == SearchStatus::no_plan)
        r.kind = ModelKind::hypergeometric;
    SCOPED_TRACE(testing::Message() << "N " << t.lot << ", p " << t.average_percent << " %, tabled " << t.n
                                    << "/" << t.c);
    const LeastInspectionDesign d = aoql_table ? exact::least_inspection_for_aoql(r, 0.03)
                                               : exact::least_inspection_for_ltpd(r, 0.01, 0.10);
    ASSERT_EQ(d.status, SearchStatus::found);
    const SamplingPlan tabled = single(t.n, t.c);
    const bool tabled_meets = aoql_table
                                  ? exact::average_outgoing_quality_limit(tabled, r.kind, t.lot).aoql <= 0.03
                                  : oc(tabled, r.kind, t.lot, 0.01).pa <= 0.10;
    if (aoql_table)
        EXPECT_LE(d.aoql.aoql, 0.03);
    else
        EXPECT_LE(d.pa_at_ltpd, 0.10);
    const double tabled_ati = ati(tabled, r);
    if (tabled_meets) {
        EXPECT_LE(d.ati, tabled_ati) << "found " << describe(d.plan);
    }
    // Same plan, or a different one that inspects strictly less (or the
    // tabled one misses the requirement).
    const bool same = d.plan.stages[0].n == t.n && d.plan.stages[0].ac == t.c;
    if (!same && tabled_meets) {
        EXPECT_LT(d.ati, tabled_ati);
    }
}

TEST(LeastInspection, DodgeRomigAoql3Percent) {
    for (const TabledPlan& t : aoql_3_percent)
        compare_with_table(t, true);
}

TEST(LeastInspection, DodgeRomigLtpd1Percent) {
    for (const TabledPlan& t : ltpd_1_percent)
        compare_with_table(t, false);
}

// A search past its work limit refuses the request rather than run on; with
// the limit in force the same request is answered as without one.
TEST(LeastInspection, StopsAtTheWorkLimit) {
    exact::LeastInspectionProblem r{ModelKind::binomial, 5000, 0.01, 2};
    const LeastInspectionDesign full = exact::least_inspection_for_ltpd(r, 0.05, 0.10);
    ASSERT_EQ(full.status, SearchStatus::found);
    r.work_limit = 50;
    for (const LeastInspectionDesign& cut :
         {exact::least_inspection_for_ltpd(r, 0.05, 0.10), exact::least_inspection_for_aoql(r, 0.03)}) {
        EXPECT_EQ(cut.status, SearchStatus::work_limit_reached);
        EXPECT_NE(std::string(exact::search_refusal(cut.status)), "");
    }
}

// The limit holds, counted in oc_work's units: a search in a lot of 10^9 at
// a process average of 0.5 % (plans of tens of thousands, every evaluation a
// sum over the lot's counts) stops one evaluation past any limit, and a
// search that ends reports work within the limit.
TEST(LeastInspection, WorkLimitHoldsCounted) {
    for (const std::int64_t limit : {std::int64_t{10'000}, std::int64_t{60'000}}) {
        for (const std::size_t stages : {std::size_t{1}, std::size_t{2}}) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << ", stages " << stages);
            exact::LeastInspectionProblem r{ModelKind::hypergeometric, 1'000'000'000, 0.005, stages};
            r.work_limit = limit;
            for (const LeastInspectionDesign& cut : {exact::least_inspection_for_ltpd(r, 0.01, 0.10),
                                                     exact::least_inspection_for_aoql(r, 0.006)}) {
                EXPECT_EQ(cut.status, SearchStatus::work_limit_reached);
                EXPECT_GT(cut.work, static_cast<double>(limit));
                // One evaluation past it: an AOQL check in a lot weighs 100.
                EXPECT_LE(cut.work, static_cast<double>(limit) + 100 * 5'000.0);
            }
        }
    }
    const exact::LeastInspectionProblem ok{ModelKind::binomial, 5000, 0.01, 2};
    const LeastInspectionDesign done = exact::least_inspection_for_ltpd(ok, 0.05, 0.10);
    ASSERT_EQ(done.status, SearchStatus::found);
    EXPECT_GT(done.work, 0.0);
    EXPECT_LE(done.work, static_cast<double>(exact::LEAST_INSPECTION_WORK_LIMIT));
}

}  // namespace
}  // namespace varnoke::exact
