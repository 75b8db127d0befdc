// The three quality levels of a single-stage binomial sampling plan (n, ac),
// in percent nonconforming.
//
// With X ~ Binomial(n, p), the plan accepts when X <= ac. Its acceptance
// probability is I_(1-p)(n - ac, ac + 1) and its rejection probability
// I_p(ac + 1, n - ac), so each level inverts the incomplete beta function:
//
//   AQL  accepts with probability yield_fraction  100 (1 - BETINV(y, n - ac, ac + 1))
//   IQL  accepts with probability 0.5             100 (1 - BETINV(0.5, n - ac, ac + 1))
//   UQL  rejects with probability yield_fraction  100 BETINV(y, ac + 1, n - ac)
//
// Where the first shape argument would be 1 the inverse has a closed form, the
// power alpha^(1/n) (alpha = 1 - yield_fraction), taken as exp(ln(alpha) / n):
// for the AQL and IQL when ac = n - 1, for the UQL when ac = 0.
//
// Preconditions: n >= 1, 0 <= ac <= n - 1, 0 < yield_fraction < 1. Messages of
// the incomplete beta function go to `messages`.
#pragma once

#include <cstdint>
#include <cstdio>

namespace varnoke {

double AQL(std::int32_t n, std::int32_t ac, double yield_fraction, std::FILE* messages);
double IQL(std::int32_t n, std::int32_t ac, std::FILE* messages);
double UQL(std::int32_t n, std::int32_t ac, double yield_fraction, std::FILE* messages);

}  // namespace varnoke
