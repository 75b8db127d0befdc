// The quality levels of a plan as exact roots of its operating
// characteristic: the AQL where it accepts with the yield probability, the
// IQL where it accepts half of the lots, the UQL where it rejects with the
// yield probability.
//
// Synopsis
//   quality_accepted_with(plan, kind, target)                 binomial or Poisson
//   largest_lot_quality_accepted_at_least(plan, lot, target)  in a lot: the AQL's rule
//   smallest_lot_quality_accepted_at_most(plan, lot, target)  in a lot: the IQL's and UQL's
//   level_roots(plan, model, acceptance_yield, rejection_yield)  the three levels
//
// Method
//   Binomial and Poisson: Pa falls continuously and strictly from 1 as the
//   quality worsens; the level is the root of Pa(q) - target, bracketed by
//   [0, 1] (binomial) or by doubling an upper end (Poisson), and found with
//   TOMS 748 until the bracket is as narrow as two neighbouring doubles
//   allow; of the two ends the one where Pa is nearer the target is the
//   level. A finite lot: Pa moves in steps of one nonconforming unit D and
//   does not rise with D, so the levels are found by bisection on the whole
//   numbers 0 ... N:
//     AQL: the largest D/N with Pa >= yield,
//     IQL: the smallest D/N with Pa <= 0.5,
//     UQL: the smallest D/N with Pa <= 1 - yield.
//   No incomplete-beta inverse is involved, so nothing depends on Boost's
//   ibeta_inv, which throws for some symmetric arguments.
//
// Reference
//   G. E. Alefeld, F. A. Potra and Y. Shi, Algorithm 748: Enclosing Zeros of
//   Continuous Functions, ACM TOMS 21 (1995) 327-344 (Boost.Math's
//   toms748_solve).
//
// Accuracy
//   Pa at the level equals the target within 1e-12 for the plans tested, far
//   inside the 1e-9 asked; single binomial levels agree with the reference
//   levels (Boost's ibeta_inv in long double) to 1e-12 relatively.
//   Measured by: ctest --preset default -R LevelRoots
//   (tests/numerics/exact/attributes/level_roots_test.cpp, with
//   tests/data/reference_levels.tsv).
//
// Outside the domain
//   A target outside (0, 1), or a lot that does not hold the plan, gives a
//   NaN quality (and D = -1).
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/falling_oc_levels.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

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
