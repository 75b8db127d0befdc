// Exact quality levels, the oracle of the accuracy report.
//
// Every level is a quantile of the same beta distribution: with q the fraction
// nonconforming, the plan (n, ac) accepts with probability
// 1 - I_q(ac + 1, n - ac), so
//   AQL = 100 q with I_q(ac + 1, n - ac) = 1 - yield_fraction,
//   IQL = 100 q with I_q(ac + 1, n - ac) = 0.5,
//   UQL = 100 q with I_q(ac + 1, n - ac) = yield_fraction.
// Writing the AQL this way avoids the cancellation of 1 - x for x near 1; the
// closed forms of the program need no special case here.
//
// The quantile is Boost.Math's ibeta_inv in long double (64-bit significand),
// whose error is a few units in the last place of that type, far below the
// 0.0005 points at which a printed value turns. Boost reports a failed root
// search by an exception (its 1.74 does so for a = b = 5, p = 0.5); the
// quantile is then found by bisection on Boost's ibeta in long double, run
// until the bracket cannot shrink further.
#pragma once

#include <cstdint>
#include <optional>

#include "level.hpp"

namespace varnoke::accuracy {

struct OracleLevel {
    long double percent;
    bool by_bisection;  // ibeta_inv threw and the bisection gave the value
};

// The exact level of the plan (n, ac) at yield_fraction (unused for the IQL);
// none when even the bisection's ibeta threw.
std::optional<OracleLevel> oracle_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction);

// The same level from Boost's ibeta_inv in double precision without promotion
// to long double: a second, independent opinion on the oracle. NaN when it throws.
double double_precision_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction);

}  // namespace varnoke::accuracy
