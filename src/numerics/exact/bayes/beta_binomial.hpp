// The beta-binomial distribution of Bayesian acceptance sampling, in two
// uses.
//
// The lot's posterior predictive: after d nonconforming in a sample of n
// from a lot of N, with the posterior Beta(alpha, beta) on the process's
// fraction p, the count Y among the M = N - n units not inspected is
// beta-binomial,
//
//   P(Y = k) = C(M, k) B(k + alpha, M - k + beta) / B(alpha, beta),
//
// and the whole lot holds D = d + Y nonconforming units. predict_lot gives
// the probabilities that D is at most a count, between two, or above one,
// and the distribution of D as a table of classes.
//
// A classical plan (n, c) seen through the prior Beta(a, b): the number d
// found in the sample is beta-binomial(n; a, b) before it is drawn (the
// prior predictive), the lot is accepted with probability P(d <= c), and the
// probabilities of the quality regions given that the lot was accepted or
// rejected are the mixtures of the posteriors Beta(a + d, b + n - d) over the
// d of each decision.
//
// Method, all finite sums, exact but for rounding:
// - The terms of a sum come from the ratio of neighbours,
//     P(Y = k + 1) / P(Y = k) = (M - k)(k + alpha) / ((k + 1)(M - k - 1 + beta)),
//   in long double, their sum kept as a mantissa and a log scale that is
//   folded whenever the mantissa leaves 10^+-1000, so no term underflows or
//   overflows however far in a tail (a lot whose bad region holds e^-40000
//   is given that number, in logs). The lot's sums are divided by the sum
//   of every term, so the start of the recurrence needs no normalising
//   constant.
// - The joint probability of a region and a decision,
//     P(p < x, d in [lo, hi]) = sum_d P(d) I_x(a + d, b + n - d),
//   uses I_x(s, t) = I_x(s + 1, t - 1) + T(s, t), T = x^s (1 - x)^(t-1) /
//   (s B(s, t)) (Abramowitz and Stegun 26.5.16): the lower tail falls as d
//   rises, so it is summed from the largest d down, where each step adds a
//   positive T; the upper tail, which rises with d, from the smallest d up.
//   One tail from log_beta_tail.hpp starts each sum, P(d) and T start from
//   ln B (log_beta_function) and go on by their own ratios of neighbours.
//
// Reference: N. L. Johnson, A. W. Kemp and S. Kotz, Univariate Discrete
// Distributions, 3rd ed. (2005), section 6.7.2 (the beta-binomial); the
// JASP acceptance-sampling module's lot regions: D <= floor(AQL N), above
// floor(RQL N), and between.
//
// Accuracy (tests/numerics/exact/bayes/beta_binomial_test.cpp): the logs agree with
// exact rational sums (Python's fractions; lots up to 200, plans up to 60)
// within 1e-13 relative; a lot of 2 * 10^7 keeps its regions' total within
// 1e-14 of 1, a plan of n = 10^7 its decisions' and regions' totals within
// 2e-12 (the recurrences' rounding over 10^7 steps); the prior predictive
// acceptance and the regions given each decision agree with a simulation
// within four standard errors.
// Cost: one pass over the M + 1 counts for a lot (three when its table
// needs classes), and over the d of a decision for a plan.
//
// Outside the domain (alpha, beta not positive, counts out of order): NaN
// probabilities and an empty table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "numerics/exact/bayes/beta_regions.hpp"

namespace varnoke::exact {

// ln P(Y = k) for Y ~ BetaBinomial(m; alpha, beta), by log-gamma functions.
long double log_beta_binomial_pmf(std::int64_t k, std::int64_t m, double alpha, double beta);

struct LotPrediction {
    // Natural logs of P(D <= good_at_most), P(good_at_most < D <= bad_above)
    // and P(D > bad_above); -infinity for an empty region.
    long double log_good = 0.0L;
    long double log_between = 0.0L;
    long double log_bad = 0.0L;
    double mean = 0.0;  // E[D]
    // The table: classes of `class_width` counts from `first` to `last`
    // (the last class may be narrower), which hold all but at most
    // `tail` of the probability on either side.
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t class_width = 1;
    std::vector<double> classes;
};

// D = found + Y, Y ~ BetaBinomial(uninspected; alpha, beta). The table has at
// most `max_classes` classes; when every count fits, it lists every count.
LotPrediction predict_lot(std::int64_t uninspected, double alpha, double beta, std::int64_t found,
                          std::int64_t good_at_most, std::int64_t bad_above, std::size_t max_classes,
                          double tail);

struct PlanThroughPrior {
    long double log_accept = 0.0L;  // ln P(d <= c) before the sample
    long double log_reject = 0.0L;  // ln P(d > c)
    BetaRegions accepted;           // the regions given d <= c
    BetaRegions rejected;           // given d > c (NaN when c >= n)
};

// The single plan (n, c), 0 <= c, 1 <= n, under the prior Beta(a, b), with
// the regions of 0 < aql < rql < 1.
PlanThroughPrior plan_through_prior(std::int64_t n, std::int64_t c, double a, double b, double aql,
                                    double rql);

}  // namespace varnoke::exact
