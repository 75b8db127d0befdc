// The quality levels of any operating characteristic that falls with the
// quality: the plans of the families beside attributes/ (sequential, chain,
// skip-lot) have an OC of their own, and their levels are found here the
// way level_roots.hpp finds those of attribute plans.
//
// Synopsis:
//   LevelRoots curve_levels(pa, model, acceptance_yield, rejection_yield)
// with `pa` the probability of acceptance at a quality (a fraction for the
// binomial model, nonconformities per unit for Poisson; for the lot model
// D / N, which the caller turns back into D).
//
// Method: binomial and Poisson, the root of Pa(q) - target bracketed by
// [0, 1] (binomial) or by doubling an upper end from `poisson_start`
// (Poisson), then Boost.Math's TOMS 748 (Alefeld, Potra and Shi, ACM TOMS
// 21 (1995) 327-344) until the bracket is two neighbouring doubles; of the
// two ends the one where Pa is nearer the target is the level. A lot of N
// units: Pa moves in steps of one unit D and does not rise with D, so the
// levels are bisections on D in 0 ... N:
//   AQL: the largest D/N with Pa >= acceptance_yield,
//   IQL: the smallest D/N with Pa <= 0.5,
//   UQL: the smallest D/N with Pa <= 1 - rejection_yield.
// Pa must fall (not rise) with the quality, from 1 at quality 0 (the lot:
// Pa(0) = 1 and Pa(N) = 0 are taken for granted, as for attribute plans).
//
// Accuracy (tests/numerics/exact/curve_levels_test.cpp): Pa at a
// continuous level equals the target within a few ulps of Pa's slope; in a
// lot the level is the exact whole D.
//
// Outside the domain (a yield outside (0, 1), a lot outside 1 ... MAX_LOT,
// an OC that does not reach the target) the level's quality is NaN.
#pragma once

#include <functional>

#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

using FallingOc = std::function<double(double quality)>;

// The quality at which `pa` equals `target`, 0 < target < 1, for the
// binomial (kind binomial) or Poisson model.
LevelRoot curve_quality_accepted_with(const FallingOc& pa, ModelKind kind, double target,
                                      double poisson_start = 0.01);

LevelRoots curve_levels(const FallingOc& pa, const Model& model, double acceptance_yield,
                        double rejection_yield, double poisson_start = 0.01);

}  // namespace varnoke::exact
