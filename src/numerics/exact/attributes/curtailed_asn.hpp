// Curtailed inspection: the sample of the last stage is inspected unit by
// unit and inspection stops as soon as the decision is certain. The OC is
// that of the plan without curtailment (the decision is the same); only
// the average sample number falls.
//
// Synopsis: curtailed_asn(plan, model, quality, kind) for semi-curtailed
// inspection (stop when rejection is certain: the count reaches re) or
// fully curtailed (also stop when acceptance is certain: the conforming
// units reach n - ac). The stages before the last are inspected whole, as
// the textbooks curtail a double plan in its second sample only.
//
// Method and reference: Montgomery, Introduction to Statistical Quality
// Control, ch. 15 (the semi-curtailed single plan); E. G. Schilling and
// D. V. Neubauer, Acceptance Sampling in Quality Control, ch. 3. The
// undecided counts d at the start of the last stage (of n units, ac and
// re = ac + 1 cumulative) come from the stage-by-stage recursion of
// operating_characteristic.hpp; with c = ac - d, inspection stops at the
// (c + 1)-th nonconforming unit (index T) or, fully curtailed, at the
// (n - c)-th conforming one (index T'), or after n. Binomial, with X_m the
// nonconforming and G_m the conforming units among m:
//   semi: E = n P(X_n <= c) + ((c + 1)/p) P(X_{n+1} >= c + 2),
//   full: E = ((c + 1)/p) P(X_{n+1} >= c + 2) + ((n - c)/q) P(G_{n+1} >= n - c + 1),
// from E[T; T <= n] = (r/p) P(X_{n+1} >= r + 1), the negative binomial's
// size-biased form. A lot of N' units holding D' nonconforming ones at the
// last stage: the same with the negative hypergeometric's
//   E[T; T <= n] = r (N' + 1)/(D' + 1) P(X'_{n+1} >= r + 1),
// X' hypergeometric from N' + 1 units holding D' + 1 (checked exactly by
// enumeration for small lots). Poisson (nonconformities per unit): a unit
// may hold any number, so acceptance is certain only after the last unit
// and both kinds are the same, E = sum_{j < n} P(S_j <= c) with S_j
// Poisson(j u), summed until its terms no longer count.
//
// Accuracy (tests/numerics/exact/attributes/curtailed_asn_test.cpp):
// against an enumeration of every sequence of units (single, double and
// triple plans, binomial and in a lot) within 1e-12 times the sample, against a simulation of unit-by-
// unit inspection within four standard errors (Poisson), and the mistat
// package's and R's Dodge package's published curtailed ASNs.
//
// Outside the domain (as operating_point) the value is NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

enum class Curtailment { semi, full };

double curtailed_asn(const SamplingPlan& plan, const Model& model, double quality, Curtailment kind);

// A lot of `lot` units holding `defectives` nonconforming ones.
double curtailed_asn_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives,
                            Curtailment kind);

}  // namespace varnoke::exact
