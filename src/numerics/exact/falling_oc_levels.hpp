// The quality levels of any operating characteristic that falls with the
// quality, from 1 at quality 0: the attribute plans' (level_roots.hpp), and
// those of the families beside them (sequential, chain, skip-lot, the
// switching scheme, plans by variables), each handing its OC in as a
// function. One root finder for all of them.
//
// Synopsis
//   falling_oc_quality_accepted_with(pa, kind, target, poisson_start)
//       the quality where Pa = target, binomial or Poisson
//   falling_oc_lot_quality_accepted_at_least(pa, lot, target)
//   falling_oc_lot_quality_accepted_at_most(pa, lot, target)
//       in a lot of N: the largest D/N with Pa >= target, the smallest with Pa <= target
//   falling_oc_levels(pa, model, acceptance_yield, rejection_yield, poisson_start)
//       the AQL (Pa = acceptance_yield), IQL (0.5) and UQL (1 - rejection_yield)
// `pa` takes a fraction for the binomial model, nonconformities per unit for
// Poisson, and D / N in a lot (always a whole D, which the caller reads back
// with llround(q N)).
//
// Method
//   Binomial and Poisson: the root of Pa(q) - target, bracketed by [0, 1]
//   (binomial) or by doubling an upper end from `poisson_start` (Poisson),
//   found with TOMS 748 until the bracket is two neighbouring doubles; of the
//   two ends the one where Pa is nearer the target is the level. A lot: Pa
//   moves in steps of one unit D and does not rise with D, so each level is a
//   bisection on D in 0 ... N (Pa(0) = 1 and Pa(N) = 0 are taken for granted):
//     AQL: the largest D/N with Pa >= acceptance_yield,
//     IQL: the smallest D/N with Pa <= 0.5,
//     UQL: the smallest D/N with Pa <= 1 - rejection_yield.
//
// Reference
//   G. E. Alefeld, F. A. Potra and Y. Shi, Algorithm 748: Enclosing Zeros of
//   Continuous Functions, ACM TOMS 21 (1995) 327-344 (Boost.Math's
//   toms748_solve).
//
// Accuracy
//   Pa at a continuous level equals the target within a few ulps of Pa's
//   slope (closed forms of single plans to 1e-13 relatively); in a lot the
//   level is the exact whole D of the step rule.
//   Measured by: ctest --preset default -R 'FallingOcLevels|LevelRoots'
//   (tests/numerics/exact/falling_oc_levels_test.cpp,
//   tests/numerics/exact/attributes/level_roots_test.cpp).
//
// Outside the domain
//   A target or yield outside (0, 1), a lot outside 1 ... MAX_LOT, or an OC
//   that does not reach the target gives a NaN quality (and D = -1).
#pragma once

#include <cstdint>
#include <functional>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

using FallingOc = std::function<double(double quality)>;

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

LevelRoot falling_oc_quality_accepted_with(const FallingOc& pa, ModelKind kind, double target,
                                           double poisson_start = 0.01);
LevelRoot falling_oc_lot_quality_accepted_at_least(const FallingOc& pa, std::int64_t lot, double target);
LevelRoot falling_oc_lot_quality_accepted_at_most(const FallingOc& pa, std::int64_t lot, double target);

LevelRoots falling_oc_levels(const FallingOc& pa, const Model& model, double acceptance_yield,
                             double rejection_yield, double poisson_start = 0.01);

}  // namespace varnoke::exact
