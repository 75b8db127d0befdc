// Wald's approximate OC and ASN against their closed forms at the points
// where they have one, against a direct evaluation of the parametric form
// in long double away from h = 0, and against published values: the
// mistat package's grid, Montgomery's example and Kenett, Zacks and
// Gedeck's exercises.
#include "numerics/exact/sequential/wald_approximation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/exact/sequential/sequential_plan.hpp"

namespace varnoke::exact {
namespace {

struct Logs {
    long double a, b, g1, g2;
};

Logs logs(const SequentialPlan& plan) {
    const long double p1 = plan.p1, p2 = plan.p2, alpha = plan.alpha, beta = plan.beta;
    return Logs{std::log((1 - beta) / alpha), std::log(beta / (1 - alpha)), std::log(p2 / p1),
                std::log1p(-p1) - std::log1p(-p2)};
}

// The textbook form at h, as printed, in long double: good away from h = 0.
struct Direct {
    long double p, oc, asn;
};
Direct direct(const SequentialPlan& plan, long double h) {
    const Logs l = logs(plan);
    const long double p = (1 - std::exp(-h * l.g2)) / (std::exp(h * l.g1) - std::exp(-h * l.g2));
    const long double oc = (std::exp(h * l.a) - 1) / (std::exp(h * l.a) - std::exp(h * l.b));
    const long double asn = (oc * l.b + (1 - oc) * l.a) / (p * l.g1 - (1 - p) * l.g2);
    return Direct{p, oc, asn};
}

const SequentialPlan MONTGOMERY = sequential_plan(0.01, 0.05, 0.06, 0.10);
const SequentialPlan MISTAT = sequential_plan(0.01, 0.05, 0.05, 0.05);
const SequentialPlan CLOSE = sequential_plan(0.01, 0.05, 0.011, 0.10);

TEST(WaldApproximation, ClosedFormsAtP1P2SAndTheEnds) {
    for (const SequentialPlan& plan : {MONTGOMERY, MISTAT, CLOSE}) {
        SCOPED_TRACE(plan.p2);
        const Logs l = logs(plan);
        const long double h1 = -l.b / (l.g1 + l.g2), h2 = l.a / (l.g1 + l.g2), s = l.g2 / (l.g1 + l.g2);
        const auto asn_at = [&](long double p, long double oc) {
            return (oc * l.b + (1 - oc) * l.a) / (p * l.g1 - (1 - p) * l.g2);
        };
        const WaldPoint at_p1 = wald_point(plan, plan.p1);
        EXPECT_NEAR(at_p1.pa, 1 - plan.alpha, 1e-13);
        EXPECT_NEAR(at_p1.h, 1.0, 1e-12);
        const double asn1 = static_cast<double>(asn_at(plan.p1, 1 - plan.alpha));
        EXPECT_NEAR(at_p1.asn, asn1, 1e-12 * asn1);
        const WaldPoint at_p2 = wald_point(plan, plan.p2);
        EXPECT_NEAR(at_p2.pa, plan.beta, 1e-13);
        EXPECT_NEAR(at_p2.h, -1.0, 1e-12);
        const double asn2 = static_cast<double>(asn_at(plan.p2, plan.beta));
        EXPECT_NEAR(at_p2.asn, asn2, 1e-12 * asn2);
        const WaldPoint at_s = wald_point(plan, static_cast<double>(s));
        const double asn_s = static_cast<double>(h1 * h2 / (s * (1 - s)));
        EXPECT_NEAR(at_s.asn, asn_s, 1e-12 * asn_s);
        EXPECT_NEAR(at_s.pa, static_cast<double>(h2 / (h1 + h2)), 1e-12);  // a / (a - b)
        const WaldPoint at_0 = wald_point(plan, 0.0);
        EXPECT_EQ(at_0.pa, 1.0);
        EXPECT_NEAR(at_0.asn, static_cast<double>(h1 / s), 1e-12 * static_cast<double>(h1 / s));
        const WaldPoint at_1 = wald_point(plan, 1.0);
        EXPECT_EQ(at_1.pa, 0.0);
        EXPECT_NEAR(at_1.asn, static_cast<double>(h2 / (1 - s)), 1e-12);
        // Close to p = s the ASN runs smoothly into its limit: no 0/0.
        for (const double h : {1e-3, 1e-6, 1e-9, 1e-12, -1e-12, -1e-6}) {
            const WaldPoint near = wald_point_at(plan, h);
            EXPECT_NEAR(near.asn, asn_s, 2.0 * std::fabs(h) * asn_s + 1e-12 * asn_s) << h;
        }
    }
}

TEST(WaldApproximation, EqualsTheParametricFormAwayFromHZero) {
    for (const SequentialPlan& plan : {MONTGOMERY, MISTAT, CLOSE}) {
        for (const double h : {-6.0, -2.5, -1.0, -0.3, -0.05, 0.05, 0.4, 1.0, 3.0, 8.0}) {
            SCOPED_TRACE(testing::Message() << plan.p2 << " h " << h);
            const Direct d = direct(plan, h);
            const WaldPoint w = wald_point_at(plan, h);
            EXPECT_NEAR(w.p, static_cast<double>(d.p), 1e-13 * static_cast<double>(d.p));
            EXPECT_NEAR(w.pa, static_cast<double>(d.oc), 1e-13 * static_cast<double>(d.oc));
            EXPECT_NEAR(w.asn, static_cast<double>(d.asn), 1e-10 * static_cast<double>(d.asn));
            // and p back to the same h
            const WaldPoint back = wald_point(plan, w.p);
            EXPECT_NEAR(back.h, h, 1e-9 * std::fabs(h));
            EXPECT_NEAR(back.pa, w.pa, 1e-11);
        }
    }
}

// mistat's test_sequentialDesign (see sequential_plan_test.cpp): the grid
// h = -4 h1 + 0.01 k; OC, AOQ = p OC and ASN at k = 499, 505, 509.
TEST(WaldApproximation, MistatPublishedGrid) {
    const struct {
        int k;
        double oc, aoq, asn;
    } rows[] = {{499, 0.00180374394, 0.000157281040, 28.5692446},
                {505, 0.00215153670, 0.000183151724, 29.5324158},
                {509, 0.00241981477, 0.000202659231, 30.2077010}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.k);
        const WaldPoint w = wald_point_at(MISTAT, -4.0 * MISTAT.h1 + 0.01 * row.k);
        EXPECT_NEAR(w.pa, row.oc, 5e-12);
        EXPECT_NEAR(w.p * w.pa, row.aoq, 5e-13);
        EXPECT_NEAR(w.asn, row.asn, 5e-7);
    }
    EXPECT_NEAR(wald_point_at(MISTAT, -4.0 * MISTAT.h1 + 4.99).p, 0.0871970, 5e-8);
}

// Montgomery's example: Wald's OC and ASN at p = 0 ... 0.10, as recomputed
// in special_plans.md (S3) from the unrounded lines.
TEST(WaldApproximation, MontgomerysExampleCurve) {
    const struct {
        double p, oc, asn;
    } rows[] = {{0.0, 1.0, 43.44},     {0.01, 0.9500, 59.73}, {0.02, 0.7671, 70.47}, {0.04, 0.3078, 59.66},
                {0.06, 0.1000, 40.42}, {0.08, 0.0334, 28.42}, {0.10, 0.0116, 21.36}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.p);
        const WaldPoint w = wald_point(MONTGOMERY, row.p);
        EXPECT_NEAR(w.pa, row.oc, 5e-5);
        EXPECT_NEAR(w.asn, row.asn, 5e-3);
    }
    const WaldPoint at_s = wald_point(MONTGOMERY, MONTGOMERY.s);
    EXPECT_NEAR(at_s.pa, 0.5621, 5e-5);
    EXPECT_NEAR(at_s.asn, 70.08, 5e-3);
}

// Kenett, Zacks and Gedeck, Industrial Statistics (Springer, 2023),
// solutions of exercises 11.8 and 11.9 (repository gedeck/mistat-code-
// solutions, Solutions_IndustrialStatistics.pdf, p. 149): ASNs rounded to
// whole items.
TEST(WaldApproximation, KenettZacksGedeckExercises) {
    const SequentialPlan a = sequential_plan(0.02, 0.05, 0.06, 0.05);
    EXPECT_EQ(std::round(wald_point(a, 0.02).asn), 140.0);
    EXPECT_EQ(std::round(wald_point(a, 0.06).asn), 99.0);
    EXPECT_EQ(std::round(wald_point(a, 0.035).asn), 191.0);
    const SequentialPlan b = sequential_plan(0.01, 0.01, 0.05, 0.01);
    EXPECT_EQ(std::round(wald_point(b, 0.01).asn), 182.0);
}

TEST(WaldApproximation, LargestAsnIsTheMaximumOfADenseGrid) {
    for (const SequentialPlan& plan : {MONTGOMERY, MISTAT, CLOSE}) {
        const WaldPoint largest = wald_largest_asn(plan);
        double grid = 0.0;
        for (int k = 1; k < 20000; ++k)
            grid = std::max(
                grid, wald_point(plan, plan.p1 * 0.5 + (plan.p2 * 1.5 - plan.p1 * 0.5) * k / 20000).asn);
        EXPECT_GE(largest.asn, grid * (1 - 1e-13));
        EXPECT_LE(largest.asn, grid * (1 + 1e-7));
        EXPECT_GT(largest.p, plan.p1);
        EXPECT_LT(largest.p, plan.p2);
        EXPECT_EQ(default_truncation(plan), static_cast<std::int64_t>(std::ceil(3 * largest.asn)));
    }
}

TEST(WaldApproximation, NaNOutsideTheDomain) {
    EXPECT_TRUE(std::isnan(wald_point(MONTGOMERY, -0.1).pa));
    EXPECT_TRUE(std::isnan(wald_point(MONTGOMERY, 1.5).asn));
    EXPECT_TRUE(std::isnan(wald_point(sequential_plan(0.05, 0.05, 0.01, 0.1), 0.02).pa));
    EXPECT_TRUE(std::isnan(wald_point_at(MONTGOMERY, std::numeric_limits<double>::quiet_NaN()).pa));
    EXPECT_EQ(default_truncation(sequential_plan(0.05, 0.05, 0.01, 0.1)), -1);
}

}  // namespace
}  // namespace varnoke::exact
