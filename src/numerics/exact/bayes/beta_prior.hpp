// The beta priors of Bayesian acceptance sampling on the process's fraction
// nonconforming p: from the history of the process, and the impartial prior
// whose median is the RQL (even prior odds for p < RQL against p >= RQL)
// and whose mode is stated (by default the AQL).
//
// History: d nonconforming in m units inspected before, on a base prior
// Beta(a0, b0), give Beta(a0 + d, b0 + m - d), the posterior of the base
// after that inspection.
//
// Impartial prior, method: the betas with their mode at m, 0 < m < 1, are
// Beta(1 + m k, 1 + (1 - m) k) for a concentration k > 0 (the mode
// (a - 1)/(a + b - 2) = m needs a, b > 1). As k runs from 0 to infinity the
// beta runs from the uniform, median 1/2, to the point mass at m, and the
// median moves from 1/2 to m, never back (measured: a scan of k over
// 10^-6 ... 10^10 for modes from 10^-6 to 0.9, in
// tests/numerics/exact/bayes/beta_prior_test.cpp). So a median q is reached exactly
// when it lies strictly between m and 1/2, and then at one k, the root of
// I_q(1 + m k, 1 + (1 - m) k) = 1/2, bracketed by doubling k from 1 and
// found with Boost.Math's TOMS 748 until the bracket is as narrow as two
// neighbouring doubles allow. A mode of 0 gives Beta(1, b) with
// b = ln 2 / -ln(1 - q), in closed form (its median 1 - 2^(-1/b) = q), which
// has its mode at 0 only for b > 1, i.e. q < 1/2. No beta has both a median q
// and a mode m otherwise (q at or beyond 1/2 on the side of m, q = m, or q on
// the other side of 1/2 from m): say q = 60 % with m = 5 %, or q = 15 % with
// m = 20 %.
//
// Reference: the impartial prior of K. Derks, J. de Swart, E.-J. Wagenmakers
// and R. Wetzels, "An impartial Bayesian hypothesis test for audit
// sampling" (PsyArXiv, 2022, doi 10.31234/osf.io/8nf3e), as the JASP
// acceptance-sampling module documents it: median at the RQL, mode at the
// AQL by default; its default case AQL 5 %, RQL 15 % gives Beta(1.24224703495,
// 5.60269366406).
//
// Accuracy (tests/numerics/exact/bayes/beta_prior_test.cpp): the median of the prior
// found, I_q(a, b), is 1/2 within 1.2e-16 (long double ibeta; the test holds
// a quadrature of the density to 1e-12), its mode (a - 1)/(a + b - 2) is m
// within the rounding of a and b to doubles; a and b agree with the JASP
// values to their 12 digits.
//
// Outside the domain: NaN shapes for a history with d > m or d < 0 or a base
// that is not a beta; the status no_such_prior (and NaN shapes) where no beta
// has the median and the mode asked.
#pragma once

#include <cstdint>

#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {

struct BetaShape {
    double a = 1.0;
    double b = 1.0;
};

// Beta(a0 + d, b0 + m - d); for 0 <= d <= m and a valid base, else NaN shapes.
BetaShape history_prior(BetaShape base, std::int64_t nonconforming, std::int64_t inspected);

// Whether a beta with median `median` and mode `mode` exists: 0 < median < 1,
// 0 <= mode < 1, and the median strictly between the mode and 1/2.
bool impartial_prior_exists(double median, double mode);

struct ImpartialPrior {
    SearchStatus status = SearchStatus::found;  // no_such_prior when none exists
    BetaShape shape;                            // when found
};

ImpartialPrior impartial_prior(double median, double mode);

}  // namespace varnoke::exact
