// Wald's approximate OC and ASN of the untruncated sequential plan, the
// largest ASN, and the truncation the textbooks advise (three times it).
//
// Synopsis: wald_point(plan, p) gives Wald's Pa and ASN at a fraction
// nonconforming p in [0, 1]; wald_point_at(plan, h) the same at the
// parameter h of Wald's parametric form, with its p.
//
// Method and reference: A. Wald, Sequential Analysis (Wiley, 1947), ch. 5;
// Montgomery, Introduction to Statistical Quality Control, ch. 15. With
// a = ln((1 - beta)/alpha), b = ln(beta/(1 - alpha)), g1 = ln(p2/p1) and
// g2 = ln((1 - p1)/(1 - p2)), every h gives
//   p(h)  = (1 - e^{-h g2}) / (e^{h g1} - e^{-h g2}),
//   OC(h) = (e^{h a} - 1) / (e^{h a} - e^{h b}),
//   ASN   = (OC b + (1 - OC) a) / (p g1 - (1 - p) g2),
// with h = 1 at p1 (OC = 1 - alpha), h = -1 at p2 (OC = beta), h = 0 at
// p = s, where ASN = h1 h2 / (s (1 - s)), and the limits OC = 1,
// ASN = h1 / s at p = 0 and OC = 0, ASN = h2 / (1 - s) at p = 1. The forms
// are evaluated without cancellation: p and OC as ratios of expm1 of
// non-positive arguments (no overflow for any h), and near h = 0, where the
// numerator and the denominator of the ASN both vanish like h, each as h
// times a ratio of the series (e^x - 1 - x)/x^2 and (e^x - 1)/x. The h of a
// given p is the root of ln p(h) = ln p (p below s) or ln(1 - p(h)) =
// ln(1 - p) (above s), by TOMS 748.
//
// Accuracy (tests/numerics/exact/sequential/wald_approximation_test.cpp):
// against the closed forms at p1, p2, s, 0 and 1 in long double within
// 7e-14 relative measured (the test holds 1e-12); against the textbook form
// in long double away from h = 0 within 1e-10; the mistat package's
// published grid to its 9 digits.
//
// Outside the domain (a plan outside is_sequential_design, p outside
// [0, 1]) the values are NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/sequential/sequential_plan.hpp"

namespace varnoke::exact {

struct WaldPoint {
    double p = 0.0;   // the fraction nonconforming
    double h = 0.0;   // Wald's parameter there (+infinity at p = 0, -infinity at p = 1)
    double pa = 0.0;  // Wald's OC
    double asn = 0.0;
};

WaldPoint wald_point(const SequentialPlan& plan, double p);
WaldPoint wald_point_at(const SequentialPlan& plan, double h);

// The largest of Wald's ASN over p, and where: a scan of h over [-4, 4]
// (p from above p2 to below p1) and Brent's method around its largest value.
WaldPoint wald_largest_asn(const SequentialPlan& plan);

// Three times the largest ASN, rounded up, and never below the first
// possible decision: the truncation the textbooks advise.
std::int64_t default_truncation(const SequentialPlan& plan);

}  // namespace varnoke::exact
