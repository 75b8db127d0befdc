// The M-method (Form 2): the estimate of the fraction nonconforming beyond
// one limit from a sample's quality index Q, and the plan's maximum
// allowable fraction M.
//
// Synopsis:
//   estimated_fraction(q, n, sigma)   the estimate p^ at Q = q
//   maximum_fraction(plan)            M: the estimate at Q = k
//   index_of_estimate(m, n, sigma)    the Q at which the estimate is m (the k of the plan whose M is m)
//   estimate_support_edge(n, sigma)   the Q from which on the estimate is 0
//   estimate_slope(q, n, sigma)       -d p^ / dQ
//
// Method: the minimum-variance unbiased estimators of P(X > U) (likewise
// P(X < L) with Q = (mean - L)/sigma or /s):
//   sigma known:   p^ = 1 - Phi(Q v), v = sqrt(n/(n - 1)), Q = (U - mean)/sigma;
//   sigma unknown: p^ = I_x(a, a), the regularised incomplete beta function
//                  with a = n/2 - 1 and x = max(0, min(1, (1 - Q sqrt(n)/(n - 1))/2)),
//                  Q = (U - mean)/s; n >= 3 (for n = 2 the estimator takes
//                  three values only and is not defined here).
// A lot is accepted when p^ <= M. With one limit the estimate falls as Q
// grows, so p^ <= M(k) is Q >= k: the M-method is the k-method, the same OC,
// wherever the estimate falls strictly, that is for every k with sigma known
// and for |k| < (n - 1)/sqrt(n) with sigma unknown; beyond that edge M is 0
// and the M-method accepts from Q = (n - 1)/sqrt(n) on. References: G. J.
// Lieberman and G. J. Resnikoff, JASA 50 (1955) 457-516; MIL-STD-414
// (1957), Section B (Table B-5) and Section D; ANSI/ASQ Z1.9.
// index_of_estimate inverts the incomplete beta function by Boost.Math's
// TOMS 748 on x (not by ibeta_inv, which throws for some symmetric
// arguments).
//
// Accuracy (tests/numerics/exact/variables/mvu_estimate_test.cpp): the
// estimate agrees with the closed forms of I_x(a, a) for n = 3, 4, 6 and 8
// (arcsine and polynomials) to 1e-15, its mean over the sampling
// distribution of the mean and s (a numerical integration) equals p to
// 1e-12 (unbiasedness), M reproduces the tabled M of ANSI/ASQ Z1.9, and
// index_of_estimate returns a Q whose estimate is m to a few ulps.
//
// Outside the domain (n < 2, sigma unknown with n < 3, q NaN, m outside
// [0, 1]) the result is NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

// Whether the estimator is defined for samples of n: n >= 2 with sigma
// known, n >= 3 with sigma unknown (and n <= MAX_VARIABLES_SAMPLE).
bool has_estimate(std::int64_t n, Sigma sigma);

double estimated_fraction(double q, std::int64_t n, Sigma sigma);
double maximum_fraction(const VariablesPlan& plan);
double index_of_estimate(double m, std::int64_t n, Sigma sigma);
double estimate_support_edge(std::int64_t n, Sigma sigma);
double estimate_slope(double q, std::int64_t n, Sigma sigma);

}  // namespace varnoke::exact
