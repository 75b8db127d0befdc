// The binomial probability P(X = k) for X ~ Binomial(n, p), by Loader's
// saddle-point form
//
//   P(X = k) = sqrt(n / (2 pi k (n - k)))
//              exp(S(n) - S(k) - S(n - k) - D(k, np) - D(n - k, nq)),
//
// with S the Stirling error and D the deviance term, q = 1 - p. Every part is
// small or computed without cancellation, so the relative error stays near
// 1e-14 for all n up to millions, where the direct sum of log-factorials would
// lose six digits. k = 0 and k = n use q^n and p^n (through log1p).
#pragma once

#include <cstdint>

namespace varnoke::plan {

// Preconditions: n >= 1, 0 <= k <= n, 0 <= p <= 1.
double binomial_pmf(std::int32_t k, std::int32_t n, double p);

}  // namespace varnoke::plan
