// The quality levels of a plan by variables as exact roots of its OC: the
// AQL where it accepts with the yield probability, the IQL where it accepts
// half of the lots, the UQL where it rejects with the yield probability.
//
// Synopsis:
//   fraction_accepted_with(oc, target)   the p with Pa(p) = target
//   variables_levels(oc, acceptance_yield, rejection_yield)
//
// Method: Pa falls continuously and strictly as p grows. The root is sought
// in the index y = Phi^-1(1 - p) (p = P(Z > y)), where Pa rises: for one
// limit with sigma known in closed form, y = k + Phi^-1(target)/sqrt(n);
// otherwise by Boost.Math's TOMS 748 (Alefeld, Potra and Shi, ACM TOMS 21
// (1995) 327-344) to 50 bits, from a bracket about k widened until it holds
// the target, within y in [-37, 37] (p from 1 - 5.7e-300 to 5.7e-300). Of
// the bracket's two ends the one where Pa is nearer the target is the level.
//
// Accuracy (tests/numerics/exact/variables/variables_levels_test.cpp): Pa
// at the level equals the target within 1e-12 for the plans tested (one and
// two limits, sigma known and unknown); the sigma-known levels agree with
// the closed form to 1e-15 relatively.
//
// Outside the domain (an OC that acceptance_probability refuses, a target
// outside (0, 1)) the level is NaN; so is one whose root lies beyond the
// bracket's range.
#pragma once

#include "numerics/exact/variables/variables_oc.hpp"

namespace varnoke::exact {

struct VariablesLevel {
    double p = 0.0;   // the fraction nonconforming, NaN when undefined
    double pa = 0.0;  // Pa there
};

struct VariablesLevels {
    VariablesLevel aql, iql, uql;
};

VariablesLevel fraction_accepted_with(const VariablesOc& oc, double target);

// The AQL where Pa = acceptance_yield, the IQL where it is 0.5, the UQL
// where it is 1 - rejection_yield, each yield in (0, 1).
VariablesLevels variables_levels(const VariablesOc& oc, double acceptance_yield, double rejection_yield);

}  // namespace varnoke::exact
