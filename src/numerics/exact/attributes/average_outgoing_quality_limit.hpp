// The AOQL of a plan under rectifying inspection: the largest average
// outgoing quality over all incoming qualities, and the quality at which it
// is reached.
//
// Synopsis
//   average_outgoing_quality_limit(plan, kind, lot)   the AOQL and where it is reached
//   aoql_at_most(plan, kind, lot, limit, hint)         for design searches: stops early above a limit
//
// Method, binomial and Poisson: AOQ(p) is 0 at p = 0 and, beyond the
// quality q_hi where Pa falls to 1e-12, below 1e-12 p, so the maximum lies
// in [0, q_hi] (q_hi from the exact OC's root, as for the levels). A scan
// of that interval (16 steps for a single plan, whose AOQ is unimodal: Pa
// is the survival function of a beta or gamma distribution of shape >= 1,
// log-concave, and so is p Pa(p); 128 steps for plans of more stages)
// brackets every local maximum, and each bracket is refined with Brent's
// method (Boost.Math's brent_find_minima on -AOQ). The AOQL is the largest
// value found, never below the scan's; its value has full double
// precision, its location the square root of that (a maximum is flat).
//
// Method, a lot of N units: AOQ moves in steps of one nonconforming unit D,
// and the AOQL is the largest AOQ(D) over the whole numbers 0 <= D <= N.
// Below 256 candidate D every one is evaluated; otherwise a scan of 64
// steps over [0, D_hi] (D_hi the smallest D where Pa <= 1e-12) brackets
// the local maxima and each is refined by bisection on the sign of
// AOQ(D + 1) - AOQ(D).
//
// Reference
//   R. P. Brent, Algorithms for Minimization without Derivatives
//   (Prentice-Hall, 1973), ch. 5; Dodge and Romig (1959) for the AOQL.
//
// Accuracy
//   Never below the maximum of a dense grid, within 1e-9 (absolute, as a
//   fraction) of the maximum of a fine grid around the location; in a lot
//   equal to the maximum over every D.
//   Measured by: ctest --preset default -R Aoql
//   (tests/numerics/exact/attributes/average_outgoing_quality_limit_test.cpp).
//
// Outside the domain
//   A lot that does not hold the plan gives a NaN AOQL and quality.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

struct AverageOutgoingQualityLimit {
    double aoql = 0.0;             // a fraction (Poisson: per unit); NaN for bad arguments
    double quality = 0.0;          // where it is reached: p, or D / N in a lot
    std::int64_t defectives = -1;  // D, in a lot only
    std::int64_t evaluations = 0;  // of the OC, to find it
};

// Lots of `lot` units, the plan's total sample at most `lot`: the binomial
// or Poisson model, or the hypergeometric one (a lot holding D).
AverageOutgoingQualityLimit average_outgoing_quality_limit(const SamplingPlan& plan, ModelKind kind,
                                                           std::int64_t lot);

// For design searches: whether the AOQL is at most `limit`, trying the
// quality `hint` (a fraction, or D / N in a lot) first, where the AOQ of a
// neighbouring plan was largest. Returns the AOQL found (if it exceeds
// `limit` the search may stop early and return an AOQ above the limit,
// below the true AOQL).
AverageOutgoingQualityLimit aoql_at_most(const SamplingPlan& plan, ModelKind kind, std::int64_t lot,
                                         double limit, double hint);

}  // namespace varnoke::exact
