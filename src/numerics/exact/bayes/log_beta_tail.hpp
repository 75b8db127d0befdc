// The natural logarithms of the tails of the beta distribution, that is of
// the regularized incomplete beta function and its complement,
//
//   log_beta_cdf(a, b, x)  = ln I_x(a, b)     = ln P(p <  x),  p ~ Beta(a, b),
//   log_beta_ccdf(a, b, x) = ln (1 - I_x(a, b)) = ln P(p >= x),
//
// for every a, b > 0 and 0 <= x <= 1, also where the tail itself is far
// below the smallest double (a posterior after 10^7 units puts e^-700000 on
// the far side of an RQL), and the log of the beta function.
//
// Method: Boost.Math's ibeta and ibetac evaluated in long double (whose
// range reaches e^-11355) under exact::policy, then the log; a tail above
// 1/2 as log1p of minus the other tail. Below 10^-4700, near where even
// long double underflows, the tail is
//
//   I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) * K,
//   K = 1 / (1 + d1 / (1 + d2 / (1 + ...))),
//   d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)),
//   d(2m)   =  m (b - m) x / ((a + 2m - 1)(a + 2m)),
//
// whose prefix is taken in logs and whose continued fraction K, a number of
// order one, is summed by Boost's modified Lentz algorithm
// (boost::math::tools::continued_fraction_b). The fraction converges fast
// for x < (a + 1)/(a + b + 2); an upper tail is the lower tail of
// Beta(b, a) at 1 - x. A tail that small lies on that side of the mean.
// Reference: the continued fraction 26.5.8 of Abramowitz and Stegun,
// Handbook of Mathematical Functions (1964), as arranged in Press et al.,
// Numerical Recipes, 2nd ed. (1992), section 6.4. ln B(a, b) from Stirling's
// series where a shape is 10 or more, its large logs cancelled before they
// are taken (as R's lbeta arranges it), else from Boost's lgamma, in long
// double.
//
// Accuracy (tests/numerics/exact/bayes/log_beta_tail_test.cpp): over 486 tails of
// shapes from 10^-3 to 10^7 at x from 10^-6 to 0.9, down to e^-6900000,
// within 2.2e-16 relative of the log of a 50-digit computation (the test
// holds 1e-13); R's pbeta agrees but in 13 tails of a small shape against a
// large one, where R's own value misses by up to 2 %.
//
// Outside the domain (a or b not positive or not finite, x outside [0, 1],
// NaN): NaN. At x = 0 the lower tail is -infinity, at x = 1 the upper one.
#pragma once

namespace varnoke::exact {

long double log_beta_cdf(double a, double b, double x);
long double log_beta_ccdf(double a, double b, double x);

// ln B(a, b) = ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b), for a, b > 0,
// within a few units of long double's last place of its value also for
// shapes of 10^7, where the three log-gammas are near 1.5 * 10^8.
long double log_beta_function(long double a, long double b);

// ln(e^x + e^y), exact where either is -infinity.
long double log_add(long double x, long double y);
// ln(e^x - e^y) for y <= x; -infinity when they are equal.
long double log_subtract(long double x, long double y);

}  // namespace varnoke::exact
