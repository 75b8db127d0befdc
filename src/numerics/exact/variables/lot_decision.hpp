// The decision on a lot from its measurements' summary: the quality
// indices, the estimated fractions nonconforming below, above and in total,
// and whether the plan accepts.
//
// Synopsis:
//   decide_lot(sample, limits, criterion)
//
// The indices are Q_L = (mean - L)/d and Q_U = (U - mean)/d, with d the
// known sigma or the sample's s; with d = 0 (all values equal) an index is
// +infinity where the mean lies inside its limit, 0 on it and -infinity
// beyond, and the estimates follow (0, 1/2 or the whole with sigma known
// and unknown alike, as their limits). The estimates are those of
// mvu_estimate.hpp. The rules:
//   k-method (one limit): accept when Q >= k;
//   M-method: accept when the rule of two_limits.hpp holds for p^_L, p^_U
//   (one limit: p^ <= M; two limits: p^_L + p^_U <= M, or the separate
//   rule), the estimate of a missing limit being 0.
// With two limits the MSD (two_limits.hpp) is given in the measurements'
// units; no lot is accepted with a sigma (known) or s (unknown) above it.
//
// Reference: MIL-STD-414 (1957), Sections B and D; ANSI/ASQ Z1.9.
//
// Accuracy (tests/numerics/exact/variables/lot_decision_test.cpp): the
// published decisions of the JASP module's tests and Minitab's camera-lens
// example, the indices to their published digits.
//
// Outside the domain (n outside 2 ... MAX_VARIABLES_SAMPLE, a spread
// negative or not finite, no limit, L >= U, an M rule where the estimator
// is not defined) the decision is not valid.
#pragma once

#include <cstdint>
#include <optional>

#include "numerics/exact/variables/two_limits.hpp"
#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

struct LotSample {
    std::int64_t n = 0;
    double mean = 0.0;
    double spread = 0.0;  // the known sigma, or the sample's s
    Sigma sigma = Sigma::unknown;
};

struct LotLimits {
    std::optional<double> lower;
    std::optional<double> upper;
};

enum class LotRule {
    k_method,  // one limit: Q >= k
    m_method,  // the estimates against a TwoLimitRule
};

struct LotCriterion {
    LotRule rule = LotRule::k_method;
    double k = 0.0;     // k-method
    TwoLimitRule m;     // M-method; with one limit only `total` counts
};

struct LotDecision {
    bool valid = false;
    double q_lower = 0.0;  // NaN without a lower limit
    double q_upper = 0.0;
    double p_lower = 0.0;  // the estimates, NaN without the limit or where not defined (sigma unknown, n = 2)
    double p_upper = 0.0;
    double p_total = 0.0;
    double msd = 0.0;      // two limits: in the measurements' units; else NaN
    bool accepted = false;
    // Which conditions held: the index against k (k-method), or each of
    // the M rule's three.
    bool index_met = false;
    bool lower_met = false;
    bool upper_met = false;
    bool total_met = false;
};

LotDecision decide_lot(const LotSample& sample, const LotLimits& limits, const LotCriterion& criterion);

}  // namespace varnoke::exact
