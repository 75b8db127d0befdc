// The probability that the plan (n, ac) accepts a lot whose fraction
// nonconforming is p: P(X <= ac) for X ~ Binomial(n, p).
//
// The sum is taken over the smaller tail, starting next to ac and moving away
// from the mean, where the terms fall: below the mean the lower tail
// P(X <= ac) itself, above it the upper tail P(X > ac), returned as one minus
// it. The first term comes from the saddle-point form of binomial_pmf, each
// next one from the ratio of neighbouring terms. The sum stops as soon as a
// bound on everything left (the current term times r / (1 - r), r the largest
// ratio still to come) is below 2^-55 of it. The result is accurate to about
// 1e-13 relatively in the tail that is summed and 1e-16 absolutely; it
// involves no iteration limit and no message, and costs O(sqrt(n)) terms.
#pragma once

#include <cstdint>

namespace varnoke::plan {

// Preconditions: n >= 1, 0 <= p <= 1. ac < 0 gives 0, ac >= n gives 1.
double acceptance_probability(std::int32_t n, std::int32_t ac, double p);

}  // namespace varnoke::plan
