// LOGGAM: ln Gamma(x) for x > 0.
//
// Synopsis
//   LOGGAM(x)
//
// Method
//   The six-term Lanczos series with g = 5 (C. Lanczos, A precision
//   approximation of the gamma function, SIAM J. Numer. Anal. B 1, 1964,
//   with the coefficients of Press et al., Numerical Recipes, 1986, 6.1),
//     ln Gamma(x) ~ (x - 0.5) ln(x + 4.5) - (x + 4.5)
//                   + ln(2.50662827465 (1 + c1/x + ... + c6/(x + 5))).
//   Every argument goes through the series, whole numbers included, and
//   there is no reflection below 1.
//
// Accuracy
//   Absolute error near 2e-10 for x >= 1 and below 2.5e-10 plus the rounding
//   of the result from 0.5 to 2e6 against the C library's lgamma; LOGGAM(1)
//   is about -3.4e-11, not 0. Measured by: ctest --preset default -R Loggam
//   (tests/numerics/fixed_effort/loggam_test.cpp).
//
// Messages
//   None; the argument is not tested.
#pragma once

#include <array>

namespace varnoke::fixed_effort {

// Series coefficients, applied in this order to the divisors x, x+1, ..., x+5.
inline constexpr std::array<double, 6> LOGGAM_COEFFS = {76.18009173,  -86.50532033,  24.01409822,
                                                        -1.231739516, 0.00120858003, -5.36382e-06};

double LOGGAM(double x);

}  // namespace varnoke::fixed_effort
