// The exact OC and ASN of a truncated sequential plan, and the probability
// that it needs more than m items, by a walk over (n, count).
//
// Synopsis: truncated_sequential_point(plan, p, m) at a fraction
// nonconforming p, for a plan with truncation n0 >= 1.
//
// Method: items are nonconforming with probability p, independently (the
// binomial model, item by item). After n items the count d is undecided
// while acceptance_number(n) < d < rejection_number(n) (the lines'
// numbers, sequential_plan.hpp); the probability of each undecided count is
// carried from item to item,
//   w_n(d) = w_{n-1}(d) (1 - p) + w_{n-1}(d - 1) p,
// the weight that falls on or below the acceptance number is accepted at n,
// the weight on or above the rejection number rejected at n, and at n0 the
// truncation decides the rest (accept below the midpoint of the lines).
//   Pa = sum of the accepted weights, Pr = the rejected (summed apart, so
//   that either keeps its digits where the other is near 1),
//   ASN = sum over n = 0 ... n0 - 1 of P(undecided after n items),
//   P(N > m) = P(undecided after m items) (1 for m = 0, 0 from m = n0 on).
// No approximation is involved: every sequence of items is accounted for,
// grouped by its count.
//
// Cost: the sum over n of the undecided counts, at most n0 (h1 + h2 + 2)
// probabilities (truncated_walk_work bounds it).
//
// Reference: the enumeration of the stopping states of a truncated test, as
// for multiple sampling (operating_characteristic.hpp); the truncation rule
// as Montgomery, Introduction to Statistical Quality Control, ch. 15, gives it.
//
// Accuracy (tests/numerics/exact/sequential/truncated_sequential_test.cpp):
// against an enumeration of every item sequence in long double for n0 up
// to 20, Pa within 1.1e-15 and the ASN within 4.5e-15 relative measured
// (the test holds 1e-12); against a simulation of 400,000 lots at n0 of
// some hundreds within four standard errors.
//
// Outside the domain (a plan outside is_sequential_design, truncation < 1,
// p outside [0, 1]) the values are NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/sequential/sequential_plan.hpp"

namespace varnoke::exact {

struct SequentialPoint {
    double pa = 0.0;
    double pr = 0.0;
    double asn = 0.0;
    double more_than = 0.0;  // P(N > m), NaN when no m was asked for
};

// `more_than`: the m of P(N > m), or a negative number for none.
SequentialPoint truncated_sequential_point(const SequentialPlan& plan, double p, std::int64_t more_than = -1);

// A bound on the probabilities that the walk of one point computes (the
// undecided counts summed over n), for a work limit. NaN outside the domain.
double truncated_walk_work(const SequentialPlan& plan);

}  // namespace varnoke::exact
