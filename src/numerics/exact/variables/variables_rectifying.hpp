// Rectifying inspection with plans by variables: a rejected lot is
// inspected 100 % and its nonconforming units replaced (inspected by
// attributes, whatever the plan measured). For lots of N units drawn from
// a process with fraction nonconforming p, as for a single attribute plan
// (attributes/rectifying_sampling.hpp):
//   AOQ(p) = Pa(p) p (N - n)/N, the fraction nonconforming that goes out;
//   ATI(p) = n + (1 - Pa(p))(N - n), the units inspected per lot;
//   AOQL, the largest AOQ over p, and where it is reached.
//
// Synopsis:
//   variables_rectifying_point(oc, lot, p)
//   variables_aoql(oc, lot)
//
// Method (AOQL): AOQ is 0 at p = 0 and where Pa vanishes, with one maximum
// between for the plans tried. It is scanned at 64 points from 0 to the
// fraction where Pa is 1e-9, and the largest point refined by Boost.Math's
// Brent minimisation (brent_find_minima, to half the digits of p, where
// AOQ is flat to full precision) between its neighbours.
//
// Reference: H. F. Dodge and H. G. Romig, Sampling Inspection Tables, 2nd
// ed. (Wiley, 1959), ch. 1-2.
//
// Accuracy (tests/numerics/exact/variables/variables_rectifying_test.cpp):
// AOQ and ATI those of Pa; the AOQL agrees with a scan of 10^5 points to
// 1e-12, and reproduces Minitab's AOQ and ATI of the plan n = 104,
// k = 3.5575 (sigma known) in lots of 2500.
//
// Outside the domain (an OC that acceptance_probability refuses, a lot
// smaller than n or larger than MAX_LOT, p outside [0, 1]) the results are
// NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/variables/variables_oc.hpp"

namespace varnoke::exact {

struct VariablesRectifyingPoint {
    double pa = 0.0;
    double aoq = 0.0;  // a fraction
    double ati = 0.0;  // units
};

VariablesRectifyingPoint variables_rectifying_point(const VariablesOc& oc, std::int64_t lot, double p);

// The same from a Pa already computed at p.
VariablesRectifyingPoint variables_rectifying_values(std::int64_t n, std::int64_t lot, double p, double pa);

struct VariablesAoql {
    double aoql = 0.0;  // a fraction
    double p = 0.0;     // where it is reached
};

VariablesAoql variables_aoql(const VariablesOc& oc, std::int64_t lot);

}  // namespace varnoke::exact
