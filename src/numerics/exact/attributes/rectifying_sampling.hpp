// Rectifying inspection: the lots a plan rejects are inspected 100 % and
// every nonconforming unit found, in the sample or in the screening, is
// replaced by a conforming one. A plan then has two more characteristics
// beside its OC, both for a lot of N units.
//
// Synopsis
//   rectifying_point(plan, kind, lot, quality)    Pa, AOQ, ATI and ASN, binomial or Poisson
//   rectifying_point_in_lot(plan, lot, D)         the same in a lot holding D
//   average_outgoing_quality(plan, point, lot, quality), average_outgoing_quality_in_lot(point, lot, D),
//   average_total_inspection(plan, point, lot)    from an operating point already computed
//
// Method
//   AOQ, the average outgoing quality: the expected fraction of
//   nonconforming units left in the lots that go out. Only accepted lots
//   leave with any; after acceptance at stage i (cumulative sample n_c,i)
//   the N - n_c,i units never looked at remain.
//     binomial, Poisson:  AOQ(p) = sum_i P(accept at i) p (N - n_c,i) / N,
//     a lot holding D:    AOQ(D) = sum_i (D P(accept at i) - E[found ; accept at i]) / N,
//   the latter the exact expectation of the D - (found) units left in an
//   accepted lot; for a single plan the first is Pa p (N - n) / N.
//   ATI, the average total inspection: the expected units inspected per
//   lot, the cumulative sample of the stage that accepts, and all N units
//   of a rejected lot:
//     ATI = sum_i P(accept at i) n_c,i + sum_i P(reject at i) N,
//   for a single plan n + (1 - Pa)(N - n).
//
// Reference
//   H. F. Dodge and H. G. Romig, Sampling Inspection Tables, 2nd ed. (Wiley,
//   1959), ch. 1-2; D. C. Montgomery, Introduction to Statistical Quality
//   Control, ch. 15 (rectifying inspection).
//
// Accuracy
//   That of the OC's stage probabilities, a few ulps; checked to 1e-12
//   against the closed forms of single plans and an enumeration of every
//   outcome of double and triple plans.
//   Measured by: ctest --preset default -R 'Rectifying'
//   (tests/numerics/exact/attributes/rectifying_sampling_test.cpp).
//
// Outside the domain
//   A lot that does not hold the plan, or a quality outside its range,
//   gives NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

struct RectifyingPoint {
    double pa = 0.0;
    double aoq = 0.0;  // a fraction of the lot's units
    double ati = 0.0;  // units
    double asn = 0.0;  // the average sample number, as in OperatingPoint
};

// Binomial or Poisson model at `quality` (for Poisson the nonconformities per
// unit, and the AOQ the nonconformities per unit that go out), for lots of
// `lot` units, lot >= the plan's total sample size. Out-of-range arguments
// give NaN.
RectifyingPoint rectifying_point(const SamplingPlan& plan, ModelKind kind, std::int64_t lot, double quality);

// A lot of `lot` units holding `defectives` nonconforming ones
// (hypergeometric), with the argument rules of operating_point_in_lot.
RectifyingPoint rectifying_point_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives);

// The same from an operating point already computed for that plan at that
// quality: for callers that print the OC beside them.
double average_outgoing_quality(const SamplingPlan& plan, const OperatingPoint& point, std::int64_t lot,
                                double quality);
double average_outgoing_quality_in_lot(const OperatingPoint& point, std::int64_t lot,
                                       std::int64_t defectives);
double average_total_inspection(const SamplingPlan& plan, const OperatingPoint& point, std::int64_t lot);

}  // namespace varnoke::exact
