// Wald's lines and the table of acceptance and rejection numbers: the
// closed forms computed here in long double, Montgomery's example and the
// mistat package's published lines; the first decisions, the truncation's
// numbers and the decision of a sequence of items.
#include "numerics/exact/sequential/sequential_plan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace varnoke::exact {
namespace {

struct Lines {
    long double h1, h2, s;
};

// Wald's h1, h2 and s from their definitions, in long double.
Lines closed_form(long double p1, long double alpha, long double p2, long double beta) {
    const long double g1 = std::log(p2 / p1);
    const long double g2 = std::log1p(-p1) - std::log1p(-p2);
    return Lines{std::log((1.0L - alpha) / beta) / (g1 + g2), std::log((1.0L - beta) / alpha) / (g1 + g2),
                 g2 / (g1 + g2)};
}

TEST(SequentialLines, EqualTheClosedForms) {
    const struct {
        double p1, alpha, p2, beta;
    } cases[] = {{0.01, 0.05, 0.06, 0.10},  {0.01, 0.05, 0.05, 0.05}, {0.02, 0.05, 0.06, 0.05},
                 {0.001, 0.01, 0.002, 0.2}, {0.3, 0.1, 0.6, 0.1},     {1e-6, 0.05, 1.1e-6, 0.10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " " << c.alpha << " " << c.p2 << " " << c.beta);
        const SequentialPlan plan = sequential_plan(c.p1, c.alpha, c.p2, c.beta);
        const Lines expected = closed_form(c.p1, c.alpha, c.p2, c.beta);
        EXPECT_NEAR(plan.h1, static_cast<double>(expected.h1), 1e-14 * static_cast<double>(expected.h1));
        EXPECT_NEAR(plan.h2, static_cast<double>(expected.h2), 1e-14 * static_cast<double>(expected.h2));
        EXPECT_NEAR(plan.s, static_cast<double>(expected.s), 1e-14 * static_cast<double>(expected.s));
        EXPECT_EQ(plan.truncation, 0);
    }
}

// Montgomery, Introduction to Statistical Quality Control, ch. 15, the
// item-by-item sequential example: p1 = 0.01, alpha = 0.05, p2 = 0.06,
// beta = 0.10, with h1 = 1.22, h2 = 1.57, s = 0.028 as the book rounds them
// (our values to 7 digits and the transition points as recomputed in
// /work/research/values/special_plans.md, S3, from the unrounded lines).
TEST(SequentialLines, MontgomerysExample) {
    const SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    EXPECT_NEAR(plan.h1, 1.221149, 5e-7);
    EXPECT_NEAR(plan.h2, 1.567800, 5e-7);
    EXPECT_NEAR(plan.s, 0.0281110, 5e-8);
    EXPECT_NEAR(plan.h1, 1.22, 0.005);
    EXPECT_NEAR(plan.h2, 1.57, 0.005);
    EXPECT_NEAR(plan.s, 0.028, 0.0005);
    // The first n of each acceptance number 0 ... 4 and rejection number 2 ... 8.
    const std::vector<std::int64_t> accept_from{44, 80, 115, 151, 186};
    const std::vector<std::int64_t> reject_from{2, 16, 51, 87, 123, 158, 194};
    for (std::int64_t n = 1; n <= 200; ++n) {
        SCOPED_TRACE(n);
        std::int64_t a = NO_NUMBER;
        for (std::size_t k = 0; k < accept_from.size(); ++k)
            if (n >= accept_from[k]) a = static_cast<std::int64_t>(k);
        std::int64_t r = NO_NUMBER;
        for (std::size_t k = 0; k < reject_from.size(); ++k)
            if (n >= reject_from[k]) r = static_cast<std::int64_t>(k) + 2;
        EXPECT_EQ(acceptance_number(plan, n), a);
        EXPECT_EQ(rejection_number(plan, n), r);
    }
    EXPECT_EQ(first_acceptance(plan), 44);
    EXPECT_EQ(first_rejection(plan), 2);
    EXPECT_EQ(first_decision(plan), 2);
    // The lines at n = 20, 50, 100 (special_plans.md, S3).
    EXPECT_NEAR(plan.s * 20 - plan.h1, -0.659, 5e-4);
    EXPECT_NEAR(plan.s * 20 + plan.h2, 2.130, 5e-4);
    EXPECT_NEAR(plan.s * 50 - plan.h1, 0.184, 5e-4);
    EXPECT_NEAR(plan.s * 100 + plan.h2, 4.379, 5e-4);
}

// The mistat package's test of its sequential design (Kenett, Zacks and
// Gedeck, Industrial Statistics, Springer 2023; repository gedeck/mistat,
// src/mistat/acceptanceSampling/dodge/tests/test_dodge.py,
// test_sequentialDesign), AQL 0.01, alpha 0.05, LQL 0.05, beta 0.05.
TEST(SequentialLines, MistatPublishedLines) {
    const SequentialPlan plan = sequential_plan(0.01, 0.05, 0.05, 0.05);
    EXPECT_NEAR(plan.h1, 1.783772, 5e-7);
    EXPECT_NEAR(plan.h2, 1.783772, 5e-7);
    EXPECT_NEAR(plan.s, 0.02498542, 5e-9);
    EXPECT_NEAR(plan.s * 1 - plan.h1, -1.7587869779636, 1e-12);
    EXPECT_NEAR(plan.s * 2 - plan.h1, -1.73380155573001, 1e-12);
    EXPECT_NEAR(plan.s * 143 - plan.h1, 1.78914297920617, 1e-12);
    EXPECT_NEAR(plan.s * 1 + plan.h2, 1.80875782243078, 1e-12);
    EXPECT_NEAR(plan.s * 2 + plan.h2, 1.83374324466437, 1e-12);
    EXPECT_NEAR(plan.s * 143 + plan.h2, 5.35668777960055, 1e-12);
}

TEST(SequentialTruncation, DecidesAtTheMidpointOfTheLines) {
    SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    plan.truncation = 100;
    const double mid = 0.0281110 * 100 + (1.567800 - 1.221149) / 2;  // 2.984...
    EXPECT_NEAR(truncation_midpoint(plan), mid, 1e-5);
    EXPECT_EQ(truncation_acceptance_number(plan), 2);
    EXPECT_EQ(acceptance_number(plan, 100), 2);
    EXPECT_EQ(rejection_number(plan, 100), 3);
    EXPECT_EQ(acceptance_number(plan, 99), 1);  // the lines' numbers before n0
    EXPECT_EQ(rejection_number(plan, 99), 5);
    EXPECT_EQ(acceptance_number(plan, 101), NO_NUMBER);  // nothing after n0
    EXPECT_EQ(rejection_number(plan, 0), NO_NUMBER);
    // A truncation at the first possible decision: the midpoint decides at n = 2.
    plan.truncation = 2;
    EXPECT_NEAR(truncation_midpoint(plan), 2 * 0.0281110 + (1.567800 - 1.221149) / 2, 1e-5);
    EXPECT_EQ(truncation_acceptance_number(plan), 0);
    // A midpoint exactly on a whole count rejects that count.
    SequentialPlan even = plan;
    even.h1 = 1.0;
    even.h2 = 1.0;
    even.s = 0.25;
    even.truncation = 8;  // midpoint 2
    EXPECT_EQ(truncation_acceptance_number(even), 1);
}

std::vector<bool> items(const std::string& text) {
    std::vector<bool> v;
    for (const char c : text)
        v.push_back(c == '1');
    return v;
}

TEST(SequentialPath, StopsAtTheFirstLineItCrosses) {
    SequentialPlan plan = sequential_plan(0.01, 0.05, 0.06, 0.10);
    plan.truncation = 213;
    // Two nonconforming items at once: rejected at n = 2.
    PathOutcome r = sequential_path_decision(plan, items("11000"));
    EXPECT_EQ(r.decision, PathDecision::reject);
    EXPECT_EQ(r.items, 2);
    EXPECT_EQ(r.count, 2);
    // 43 conforming items decide nothing; the 44th accepts.
    r = sequential_path_decision(plan, items(std::string(43, '0')));
    EXPECT_EQ(r.decision, PathDecision::undecided);
    EXPECT_EQ(r.items, 43);
    r = sequential_path_decision(plan, items(std::string(60, '0')));
    EXPECT_EQ(r.decision, PathDecision::accept);
    EXPECT_EQ(r.items, 44);
    // One nonconforming item early: acceptance needs a = 1, from n = 80;
    // a second one at item 15 rejects (r = 2 up to n = 15).
    r = sequential_path_decision(plan, items("1" + std::string(13, '0') + "1"));
    EXPECT_EQ(r.decision, PathDecision::reject);
    EXPECT_EQ(r.items, 15);
    r = sequential_path_decision(plan, items("1" + std::string(14, '0') + "1" + std::string(200, '0')));
    EXPECT_EQ(r.decision, PathDecision::accept);  // r = 3 from n = 16; a = 2 from n = 115
    EXPECT_EQ(r.items, 115);
    EXPECT_EQ(r.count, 2);
    // The truncation decides a path that reaches n0.
    plan.truncation = 50;
    r = sequential_path_decision(plan, items("1" + std::string(100, '0')));
    EXPECT_EQ(r.decision, PathDecision::accept);  // count 1 < midpoint 1.58
    EXPECT_EQ(r.items, 50);
}

TEST(SequentialDomain, RefusesPointsOutOfOrderAndRisksOutOfRange) {
    EXPECT_TRUE(std::isnan(sequential_plan(0.06, 0.05, 0.01, 0.10).h1));
    EXPECT_TRUE(std::isnan(sequential_plan(0.05, 0.05, 0.05, 0.10).s));
    EXPECT_TRUE(std::isnan(sequential_plan(0.0, 0.05, 0.05, 0.10).h2));
    EXPECT_TRUE(std::isnan(sequential_plan(0.01, 0.6, 0.05, 0.5).h1));  // alpha + beta >= 1
    EXPECT_TRUE(std::isnan(sequential_plan(0.01, 0.05, 1.0, 0.10).h1));
    EXPECT_EQ(first_decision(sequential_plan(0.06, 0.05, 0.01, 0.10)), -1);
}

}  // namespace
}  // namespace varnoke::exact
