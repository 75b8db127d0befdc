// The smallest plan by variables that meets a producer's and a consumer's
// risk point: at the fraction p1 it accepts with probability at least
// 1 - alpha, at p2 with probability at most beta; and beside it the plan of
// the textbook formulas with its exact risks.
//
// Synopsis:
//   acceptable_constants(problem, n)   the interval of k that meets both points with n measurements
//   design_variables_plan(problem)     the smallest n with a k, the whole interval and the k chosen
//   formula_plan(problem)              n = ((z_alpha + z_beta)/(z_p1 - z_p2))^2,
//                                      k = (z_p1 z_beta + z_p2 z_alpha)/(z_alpha + z_beta),
//                                      sigma unknown n (1 + k^2/2); n rounded up
//
// One limit: the k-method's exact OC (k_method.hpp). Two limits: the
// M-method with one M for the total (two_limits.hpp) at the stated share of
// p above U, with M the M of the one-limit plan (n, k), so that the
// interval of M is given as an interval of k (and M) as well.
//
// Method: Pa falls as k grows (with two limits: as M falls), so at each n
// the k that meet the producer's point are those up to k1(n), where
// Pa(p1) = 1 - alpha, and those that meet the consumer's point those from
// k2(n), where Pa(p2) = beta; both are roots in k by Boost.Math's TOMS 748,
// within |k| <= 20 (with two limits and sigma unknown within the estimate's
// support, where M runs from 1 to 0), each taken at the end of its final
// bracket on the side that meets its point. The plan exists at n when
// k2(n) <= k1(n); the smallest such n is found by galloping from a first
// guess (the formula plan's n, or with two limits the one-limit design's)
// and bisecting, which takes k2 <= k1 to hold from some n on: the gap
// k1 - k2 grows with n (for sigma known it is (z_p1 - z_p2) -
// (z_alpha + z_beta)/sqrt(n)); the tests compare the result with an
// exhaustive search over every n.
//
// The k chosen is k1, the upper end of the interval: Pa(p1) = 1 - alpha
// exactly, and the consumer's risk the smallest that n gives. This is the
// rule of the R package AcceptanceSampling (find.plan) and of JASP, whose
// published plans 24/1.309 (sigma known) and 44/1.311 (sigma unknown) for
// 5 % against 15 % at alpha 0.05, beta 0.10 are this k rounded to three
// decimals; with two limits the M chosen is the smallest of its interval,
// the same end.
//
// Accuracy (tests/numerics/exact/variables/variables_design_test.cpp): the
// published designs (the interval of k to its four published decimals),
// the exhaustive search over n, and at the design both points met by the
// OC.
//
// Outside the domain (points not 0 < p1 < p2 < 1, risks outside (0, 0.5),
// a share outside [0, 1]) the status is points_out_of_range,
// points_not_increasing or risks_out_of_range; a design that needs more
// than problem.largest_sample measurements has sample_beyond_limit.
#pragma once

#include <cstdint>

#include "numerics/exact/search_status.hpp"
#include "numerics/exact/variables/variables_oc.hpp"
#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

struct VariablesDesignProblem {
    double p1 = 0.0;  // producer's point, a fraction
    double p2 = 0.0;  // consumer's point
    double alpha = 0.0;
    double beta = 0.0;
    Sigma sigma = Sigma::unknown;
    bool two_limits = false;
    double upper_share = 0.5;  // two limits: the share of p above U
    std::int64_t largest_sample = MAX_VARIABLES_SAMPLE;
};

// The OC of the plan (n, k) in the problem's setting.
VariablesOc design_oc(const VariablesDesignProblem& problem, std::int64_t n, double k);

struct KInterval {
    bool meets = false;  // some k meets both points
    double k_low = 0.0;  // k2: every k in [k_low, k_high] meets both
    double k_high = 0.0; // k1
};

KInterval acceptable_constants(const VariablesDesignProblem& problem, std::int64_t n);

struct VariablesDesign {
    SearchStatus status = SearchStatus::found;
    VariablesPlan plan;  // n, and k = k_high
    double k_low = 0.0;
    double k_high = 0.0;
    double m_low = 0.0;   // the M of k_high (fractions)
    double m_high = 0.0;  // the M of k_low
    double pa_at_p1 = 0.0;
    double pa_at_p2 = 0.0;
};

VariablesDesign design_variables_plan(const VariablesDesignProblem& problem);

struct FormulaPlan {
    double n_raw = 0.0;  // before rounding up
    std::int64_t n = 0;  // rounded up, at least the smallest sample; 0 when beyond largest_sample
    double k = 0.0;
    double pa_at_p1 = 0.0;  // the plan's exact OC at the points (NaN beyond largest_sample)
    double pa_at_p2 = 0.0;
};

FormulaPlan formula_plan(const VariablesDesignProblem& problem);

// The status of the problem's own rules (found when it keeps them).
SearchStatus variables_design_domain(const VariablesDesignProblem& problem);

}  // namespace varnoke::exact
