// The quality levels of a plan as exact roots of its operating
// characteristic: the AQL where it accepts with the yield probability, the
// IQL where it accepts half of the lots, the UQL where it rejects with the
// yield probability.
//
// Method: for the binomial and Poisson models Pa falls continuously and
// strictly from 1 as the quality worsens, and the level is the root of
// Pa(q) - target, bracketed by [0, 1] (binomial) or by doubling an upper end
// (Poisson), and found with Boost.Math's TOMS 748 (Alefeld, Potra and Shi,
// ACM TOMS 21 (1995) 327-344) until the bracket is as narrow as two
// neighbouring doubles allow. Of the two ends the one where Pa is nearer
// the target is the level. For a finite lot Pa moves in steps of one
// nonconforming unit D and does not rise with D, so the levels are found by
// bisection on the whole numbers 0..N:
//   AQL: the largest D/N with Pa >= yield,
//   IQL: the smallest D/N with Pa <= 0.5,
//   UQL: the smallest D/N with Pa <= 1 - yield.
// No incomplete-beta inverse is involved, so nothing depends on Boost's
// ibeta_inv, which throws for some symmetric arguments.
//
// Accuracy (tests/numerics/exact/attributes/level_roots_test.cpp): Pa at the level equals
// the target within 1e-12 for the plans tested, far inside the 1e-9 asked;
// single binomial levels agree with Boost's ibetac_inv to 1e-12 relatively.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

struct LevelRoot {
    // The fraction nonconforming (binomial; for a lot D / N) or the
    // nonconformities per unit (Poisson); NaN for arguments out of range.
    double quality = 0.0;
    std::int64_t defectives = -1;  // D, for a lot only
    double pa = 0.0;               // the probability of acceptance there
    std::int64_t evaluations = 0;  // of the OC, to find it
};

struct LevelRoots {
    LevelRoot aql, iql, uql;
};

// The quality at which the plan accepts with probability `target`,
// 0 < target < 1, binomial or Poisson model.
LevelRoot quality_accepted_with(const SamplingPlan& plan, ModelKind kind, double target);

// A lot of `lot` units: the largest D with Pa(D) >= target, and the smallest
// D with Pa(D) <= target, 0 < target < 1, as D / N with D.
LevelRoot largest_lot_quality_accepted_at_least(const SamplingPlan& plan, std::int64_t lot, double target);
LevelRoot smallest_lot_quality_accepted_at_most(const SamplingPlan& plan, std::int64_t lot, double target);

// The three levels in the model (model.lot for the hypergeometric one): the
// AQL where Pa = acceptance_yield, the IQL where Pa = 0.5 and the UQL where
// Pa = 1 - rejection_yield, each yield in (0, 1). The two yields differ
// when a producer's and a consumer's risk do; one yield serves for both.
LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double acceptance_yield,
                       double rejection_yield);
LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double yield);

}  // namespace varnoke::exact
