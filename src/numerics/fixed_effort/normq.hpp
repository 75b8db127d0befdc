// NORMQ: the approximate lower-tail quantile of the standard normal
// distribution, the z with Phi(z) = p.
//
// Synopsis
//   NORMQ(p)
//
// Method
//   The rational approximation of C. Hastings, Approximations for Digital
//   Computers (1955), as given by Abramowitz and Stegun 26.2.23: for
//   q = min(p, 1 - p) and t = sqrt(-2 ln q), the upper-tail quantile of q is
//     t - (c0 + c1 t + c2 t^2) / (1 + d1 t + d2 t^2 + d3 t^3).
//   It only places the start of BETINV's search, so that accuracy is enough.
//
// Accuracy
//   Absolute error below 4.5e-4 over the whole of (0, 1) (A&S's bound,
//   checked against Boost.Math's normal quantile at p = k / 10000). Measured
//   by: ctest --preset default -R Normq (tests/numerics/fixed_effort/normq_test.cpp).
//
// Messages
//   None: any p outside (0, 1), a NaN included, gives 0, as p = 0.5 does.
#pragma once

namespace varnoke::fixed_effort {

double NORMQ(double p);

}  // namespace varnoke::fixed_effort
