// Plans by variables with two limits, L < U: the M-method's acceptance rule
// and its exact operating characteristic for a process with a stated
// fraction below L and above U.
//
// Synopsis:
//   single_m_rule(m)                    accept when p^_L + p^_U <= M
//   separate_m_rule(m_lower, m_upper)   accept when p^_L <= M_L, p^_U <= M_U and
//                                       p^_L + p^_U <= max(M_L, M_U)
//   rule_accepts(rule, p_lower, p_upper)
//   two_limit_pa(n, sigma, rule, below, above)
//   maximum_standard_deviation(n, sigma, rule)   the MSD, in units of U - L
//
// The estimates p^_L and p^_U are those of mvu_estimate.hpp, from
// Q_L = (mean - L)/sigma or /s and Q_U = (U - mean)/sigma or /s. One M for
// the total is the rule of MIL-STD-414 and ANSI/ASQ Z1.9 for two limits with
// one AQL; the separate rule is Z1.9's for different AQLs at the two limits
// (as described by M. Casquilho's Z1.9 page, Example B-4). A plan (n, k)
// used with two limits takes the M of the same plan with one limit
// (maximum_fraction).
//
// Method. The OC depends on where the mean sits between the limits; it is
// computed for the fractions `below` = P(X < L) and `above` = P(X > U) of
// the process, which fix (U - mu)/sigma = z(above) and (mu - L)/sigma =
// z(below), z the upper normal quantile. Standardised (mu = 0, sigma = 1),
// for a spread s (sigma itself when it is known) the lots accepted are those
// whose mean lies in a set A(s):
//   p^_U <= M_U is mean <= U - s q(M_U), p^_L <= M_L is mean >= L + s q(M_L),
//   q = index_of_estimate, the estimate falling in Q;
//   p^_L + p^_U <= M is G(t) = h(D - t) + h(D + t) <= M with h the estimate
//   as a function of Q, D = (U - L)/(2s) and t = |mean - (U + L)/2|/s: G is
//   symmetric about the midpoint and does not fall with t (its two slopes
//   compare as the estimate's density at |Q|, which falls with |Q|) for
//   sigma known and for sigma unknown with n >= 4, where the set is one
//   interval about the midpoint; for n = 3 (the beta density is U-shaped)
//   G falls up to t* = max(0, e - D), e = (n - 1)/sqrt(n), and rises after,
//   and the set may be two intervals, one on each side of the midpoint.
//   The ends are roots of G - M (Boost.Math's TOMS 748, to 50 bits).
// sigma known: Pa = P(mean in A), the mean normal with variance 1/n.
// sigma unknown: Pa = integral over s of P(mean in A(s)) f(s) ds, f the
// density of s = sqrt(W/(n - 1)), W chi-square with n - 1 degrees of
// freedom (Boost.Math's chi_squared), integrated with Boost.Math's adaptive
// Gauss-Kronrod quadrature (31 points) on pieces cut at the bulk of f and
// ending where A(s) becomes empty (at the MSD), between the chi-square
// quantiles of 1e-20 and 1 - 1e-20.
// With one tail empty (below or above 0) the rule is the one-limit M-method
// and Pa the k-method's OC (k_method.hpp) at the k of the smaller M.
//
// The MSD: the largest sigma (known) or s (unknown) with which some mean
// still passes, in units of U - L: 1/(2 q(M/2)) for one M (n >= 4 or sigma
// known), 1/(q(M) + e) for n = 3, 1/(q(M_L) + q(M_U)) for the separate
// conditions, the smallest of those that apply. It is Minitab's MSD of the
// sigma-unknown two-limit plan (0.0027595 for the camera-lens example,
// n = 259, k = 3.44914, U - L = 0.02).
//
// Accuracy (tests/numerics/exact/variables/two_limits_test.cpp): against
// Monte Carlo simulations of 10^6 samples each (n from 3 to 1000, centred
// and off-centre processes, one and separate M) within 4.5 standard errors;
// with one tail made negligible (1e-300) the integration agrees with the
// noncentral t of the one-limit plan to 1e-10.
//
// Outside the domain (n outside 2 ... MAX_VARIABLES_SAMPLE, n < 3 with sigma
// unknown, a fraction outside [0, 1] or below + above > 1, an M negative or
// NaN) the result is NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

struct TwoLimitRule {
    // Fractions; 1 or more is no condition (an estimate is at most 1, and
    // the two estimates add up to less than 1).
    double total = 1.0;
    double lower = 1.0;
    double upper = 1.0;
};

TwoLimitRule single_m_rule(double m);
TwoLimitRule separate_m_rule(double m_lower, double m_upper);
bool rule_accepts(const TwoLimitRule& rule, double p_lower, double p_upper);

double two_limit_pa(std::int64_t n, Sigma sigma, const TwoLimitRule& rule, double below, double above);

double maximum_standard_deviation(std::int64_t n, Sigma sigma, const TwoLimitRule& rule);

}  // namespace varnoke::exact
