// Designs from two risk points: the published plans, the smallest n and
// the whole interval of k against an exhaustive search (every smaller n by
// bisection on the OC, the interval on a grid of k), and the formula plan
// with its exact risks.
#include "numerics/exact/variables/variables_design.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "numerics/exact/variables/mvu_estimate.hpp"
#include "numerics/exact/variables/variables_oc.hpp"

namespace varnoke::exact {
namespace {

VariablesDesignProblem problem(double p1, double p2, double alpha, double beta, Sigma sigma,
                               bool two_limits = false) {
    VariablesDesignProblem d;
    d.p1 = p1;
    d.p2 = p2;
    d.alpha = alpha;
    d.beta = beta;
    d.sigma = sigma;
    d.two_limits = two_limits;
    return d;
}

double pa(const VariablesDesignProblem& d, std::int64_t n, double k, double p) {
    return acceptance_probability(design_oc(d, n, k), p);
}

// The k where the falling Pa(p; n, k) reaches `target`, by plain bisection.
double bisected_k(const VariablesDesignProblem& d, std::int64_t n, double p, double target) {
    double low = -20.0;
    double high = 20.0;
    if (d.two_limits && d.sigma == Sigma::unknown) {
        low = -estimate_support_edge(n, d.sigma);
        high = estimate_support_edge(n, d.sigma);
    }
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        (pa(d, n, mid, p) > target ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// Published designs with the interval of k where it is published.
// 5 % against 15 %, alpha 0.05, beta 0.10: n = 24, k from 1.2980 to 1.3091
// (sigma known) and n = 44, k from 1.3074 to 1.3109 (sigma unknown), as
// issue 22 of this project gives them; the plan tables' 24/1.309 and
// 44/1.311 (JASP acceptance-sampling module 0.96.4,
// test-CreateVariablePlan.R, Sec. 1.1 and 1.2) are the upper end rounded.
// The R package AcceptanceSampling's vignette (pp. 15 and 17,
// find.plan) gives 26/1.322271 and 49/1.326562 at beta 0.075 (the last
// digits of its root finder: 1.326535 here). JASP's Sec. 2.1 and 2.2 plans
// (5 % at 0.85, 35 % at 0.20) are 3/1.046469 and 4/1.05619; for 2.5 %
// against 10 % the find.plan rule gives 43/1.587398 (AccSamplingDesign's
// 42.67339 is a real-valued n); the plan of AQLSchemes' MPn example
// (1 % against 6 %, Lawson 2021, pp. 45-48) is 42/1.905285, sigma known
// 15/1.901648 (research/values/variables.md, Sec. 2).
TEST(VariablesDesign, ReproducesPublishedPlans) {
    const struct {
        VariablesDesignProblem problem;
        std::int64_t n;
        double k, k_low, k_high, tolerance;
    } cases[] = {
        {problem(0.05, 0.15, 0.05, 0.10, Sigma::known), 24, 1.3091, 1.2980, 1.3091, 5e-5},
        {problem(0.05, 0.15, 0.05, 0.10, Sigma::unknown), 44, 1.3109, 1.3074, 1.3109, 5e-5},
        {problem(0.05, 0.15, 0.05, 0.075, Sigma::known), 26, 1.322271, NAN, NAN, 5e-7},
        {problem(0.05, 0.15, 0.05, 0.075, Sigma::unknown), 49, 1.326562, NAN, NAN, 3e-5},
        {problem(0.05, 0.35, 0.15, 0.20, Sigma::known), 3, 1.046469, NAN, NAN, 5e-7},
        {problem(0.05, 0.35, 0.15, 0.20, Sigma::unknown), 4, 1.05619, NAN, NAN, 5e-6},
        {problem(0.025, 0.10, 0.05, 0.10, Sigma::unknown), 43, 1.587398, NAN, NAN, 5e-7},
        {problem(0.01, 0.06, 0.05, 0.10, Sigma::unknown), 42, 1.905285, NAN, NAN, 5e-7},
        {problem(0.01, 0.06, 0.05, 0.10, Sigma::known), 15, 1.901648, NAN, NAN, 5e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.problem.p1 << " against " << c.problem.p2
                                          << (c.problem.sigma == Sigma::known ? " known" : " unknown"));
        const VariablesDesign d = design_variables_plan(c.problem);
        ASSERT_EQ(d.status, SearchStatus::found);
        EXPECT_EQ(d.plan.n, c.n);
        EXPECT_NEAR(d.plan.k, c.k, c.tolerance);
        EXPECT_EQ(d.plan.k, d.k_high);
        if (!std::isnan(c.k_low)) {
            EXPECT_NEAR(d.k_low, c.k_low, c.tolerance);
            EXPECT_NEAR(d.k_high, c.k_high, c.tolerance);
        }
        EXPECT_GE(d.pa_at_p1, 1.0 - c.problem.alpha);
        EXPECT_LE(d.pa_at_p2, c.problem.beta);
        EXPECT_NEAR(d.pa_at_p1, 1.0 - c.problem.alpha, 1e-12);  // the k chosen: Pa(p1) = 1 - alpha
    }
    // The plan tables print the upper end to three decimals.
    EXPECT_EQ(std::round(design_variables_plan(cases[0].problem).plan.k * 1000.0), 1309.0);
    EXPECT_EQ(std::round(design_variables_plan(cases[1].problem).plan.k * 1000.0), 1311.0);
}

// Every n below the design's fails (the largest k that meets the producer's
// point, found by bisection, is below the smallest that meets the
// consumer's), the design's n holds, and its interval of k is what a grid
// of k's across it (and as far again beyond each end) finds.
TEST(VariablesDesign, AgreesWithAnExhaustiveSearch) {
    const VariablesDesignProblem problems[] = {
        problem(0.05, 0.15, 0.05, 0.10, Sigma::known),
        problem(0.05, 0.15, 0.05, 0.10, Sigma::unknown),
        problem(0.01, 0.03, 0.05, 0.05, Sigma::unknown),
        problem(0.001, 0.01, 0.10, 0.10, Sigma::unknown),
        problem(0.2, 0.4, 0.05, 0.05, Sigma::unknown),
        problem(0.05, 0.15, 0.05, 0.10, Sigma::known, true),
        problem(0.01, 0.04, 0.05, 0.10, Sigma::known, true),
        problem(0.05, 0.35, 0.15, 0.20, Sigma::unknown, true),
    };
    for (const VariablesDesignProblem& p : problems) {
        SCOPED_TRACE(::testing::Message() << p.p1 << " against " << p.p2 << " alpha " << p.alpha << " beta "
                                          << p.beta << (p.sigma == Sigma::known ? " known" : " unknown")
                                          << (p.two_limits ? " two limits" : ""));
        const VariablesDesign d = design_variables_plan(p);
        ASSERT_EQ(d.status, SearchStatus::found);
        const std::int64_t first = p.two_limits && p.sigma == Sigma::unknown ? 3 : 2;
        for (std::int64_t n = first; n <= d.plan.n; ++n) {
            const double k1 = bisected_k(p, n, p.p1, 1.0 - p.alpha);
            const double k2 = bisected_k(p, n, p.p2, p.beta);
            if (n < d.plan.n) {
                EXPECT_LT(k1, k2) << "n=" << n << " already meets both points";
            } else {
                EXPECT_GE(k1, k2);
                EXPECT_NEAR(d.k_high, k1, 1e-9);
                EXPECT_NEAR(d.k_low, k2, 1e-9);
            }
        }
        // The two-limit OC with sigma unknown is an integration: fewer k.
        const int half_grid = p.two_limits && p.sigma == Sigma::unknown ? 100 : 2000;
        const double width = d.k_high - d.k_low;
        for (int i = -half_grid; i <= half_grid; ++i) {
            const double k = d.k_low + width * (0.5 + static_cast<double>(i) / half_grid);
            if (std::fabs(k - d.k_low) < 1e-9 || std::fabs(k - d.k_high) < 1e-9) continue;
            const bool meets =
                pa(p, d.plan.n, k, p.p1) >= 1.0 - p.alpha && pa(p, d.plan.n, k, p.p2) <= p.beta;
            EXPECT_EQ(meets, k >= d.k_low && k <= d.k_high) << "k=" << k;
        }
        // The interval's M's are those of its ends.
        EXPECT_EQ(d.m_low, estimated_fraction(d.k_high, d.plan.n, p.sigma));
        EXPECT_EQ(d.m_high, estimated_fraction(d.k_low, d.plan.n, p.sigma));
    }
}

// The formula plan: n = ((z_alpha + z_beta)/(z_p1 - z_p2))^2 and
// k = (z_p1 z_beta + z_p2 z_alpha)/(z_alpha + z_beta), for sigma unknown
// n (1 + k^2/2), unrounded, then rounded up. Published: AccSamplingDesign
// (vignette Sec. 3.1) raw n 18.60721, k 1.579; the R package Dodge's
// VSPDesign (and the mistat port's test_VSPDesign) 33 and 2.038517; the
// mistat solutions manual (Solution 11.15, p. 151) 201 and 1.9022 with
// exact Pa 0.9028 and 0.1034; Minitab's Create/Compare key results
// 104 and 3.55750 (raw 103.679), and its Accept/Reject example 259 and
// 3.44914 (exact Pa 0.95113 and 0.10290, research/values/variables.md).
TEST(FormulaPlan, ReproducesPublishedPlansAndGivesTheirExactRisks) {
    const struct {
        VariablesDesignProblem problem;
        double n_raw;
        std::int64_t n;
        double k;
    } cases[] = {
        {problem(0.025, 0.10, 0.05, 0.10, Sigma::known), 18.60721, 19, 1.578647},
        {problem(0.01, 0.04, 0.05, 0.05, Sigma::known), 32.6573, 33, 2.038517},
        {problem(0.02, 0.04, 0.10, 0.10, Sigma::unknown), 200.93, 201, 1.902217},
        {problem(100e-6, 300e-6, 0.05, 0.10, Sigma::known), 103.679, 104, 3.557476},
        {problem(100e-6, 600e-6, 0.05, 0.10, Sigma::unknown), 258.12, 259, 3.449145},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.problem.p1 << " against " << c.problem.p2);
        const FormulaPlan f = formula_plan(c.problem);
        EXPECT_NEAR(f.n_raw, c.n_raw, 0.01);
        EXPECT_EQ(f.n, c.n);
        EXPECT_NEAR(f.k, c.k, 5e-7);
        const VariablesOc oc = design_oc(c.problem, f.n, f.k);
        EXPECT_EQ(f.pa_at_p1, acceptance_probability(oc, c.problem.p1));
        EXPECT_EQ(f.pa_at_p2, acceptance_probability(oc, c.problem.p2));
    }
    // The published plans as printed, k rounded: (201, 1.9022) accepts
    // 0.9028 at 2 % and 0.1034 at 4 %; (259, 3.44914) 0.95113 at 100 ppm
    // and 0.10290 at 600 ppm.
    const VariablesOc mistat{VariablesPlan{201, 1.9022, Sigma::unknown}, false, TwoLimitRule{}, 0.5};
    EXPECT_NEAR(acceptance_probability(mistat, 0.02), 0.9028, 5e-5);
    EXPECT_NEAR(acceptance_probability(mistat, 0.04), 0.1034, 5e-5);
    const VariablesOc lenses{VariablesPlan{259, 3.44914, Sigma::unknown}, false, TwoLimitRule{}, 0.5};
    EXPECT_NEAR(acceptance_probability(lenses, 100e-6), 0.95113, 5e-6);
    EXPECT_NEAR(acceptance_probability(lenses, 600e-6), 0.10290, 5e-6);
    // Dodge rounds n before the factor (33 (1 + k^2/2) = 101.5666); this
    // plan does not: 32.6573 (1 + k^2/2).
    VariablesDesignProblem unknown = problem(0.01, 0.04, 0.05, 0.05, Sigma::unknown);
    const double k = 2.038517;
    EXPECT_NEAR(formula_plan(unknown).n_raw, 32.6573 * (1.0 + k * k / 2.0), 1e-3);
}

TEST(VariablesDesign, RefusesWhatItCannotDesign) {
    EXPECT_EQ(design_variables_plan(problem(0.01, 0.01001, 0.05, 0.05, Sigma::unknown)).status,
              SearchStatus::sample_beyond_limit);
    EXPECT_EQ(formula_plan(problem(0.01, 0.01001, 0.05, 0.05, Sigma::unknown)).n, 0);
    EXPECT_EQ(design_variables_plan(problem(0.0, 0.1, 0.05, 0.05, Sigma::known)).status,
              SearchStatus::points_out_of_range);
    EXPECT_EQ(design_variables_plan(problem(0.1, 0.05, 0.05, 0.05, Sigma::known)).status,
              SearchStatus::points_not_increasing);
    EXPECT_EQ(design_variables_plan(problem(0.01, 0.05, 0.5, 0.05, Sigma::known)).status,
              SearchStatus::risks_out_of_range);
    VariablesDesignProblem share = problem(0.01, 0.05, 0.05, 0.05, Sigma::known, true);
    share.upper_share = 1.5;
    EXPECT_EQ(design_variables_plan(share).status, SearchStatus::points_out_of_range);
}

}  // namespace
}  // namespace varnoke::exact
