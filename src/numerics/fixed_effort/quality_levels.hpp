// AQL, IQL, UQL: the three quality levels of a single-stage binomial sampling
// plan (n, ac), in percent nonconforming.
//
// Synopsis
//   AQL(n, ac, yield_fraction)   IQL(n, ac)   UQL(n, ac, yield_fraction)
//   AQL(inverse, n, ac, yield_fraction), ...   the same formulas over another
//                                              beta inverse (benchmarks)
//
// Method
//   With X ~ Binomial(n, p), the plan accepts when X <= ac. Its acceptance
//   probability is I_(1-p)(n - ac, ac + 1) and its rejection probability
//   I_p(ac + 1, n - ac), so each level inverts the incomplete beta function:
//
//   AQL  accepts with probability yield_fraction  100 (1 - BETINV(y, n - ac, ac + 1))
//   IQL  accepts with probability 0.5             100 (1 - BETINV(0.5, n - ac, ac + 1))
//   UQL  rejects with probability yield_fraction  100 BETINV(y, ac + 1, n - ac)
//
//   Where the first shape argument would be 1 the inverse has a closed form,
//   the power alpha^(1/n) (alpha = 1 - yield_fraction), taken as
//   exp(ln(alpha) / n): for the AQL and IQL when ac = n - 1, for the UQL when
//   ac = 0. The shape arguments are formed in 32-bit arithmetic (no overflow:
//   1 <= ac + 1 <= n) and only then converted.
//
// Accuracy
//   That of BETINV: printed with three decimals, every level of every plan
//   with n < 150 is the correctly rounded exact level; beyond n = 300 the
//   error can exceed the printed resolution, up to 100 BETINV_BRACKET_WIDTH
//   points. Measured by the accuracy tool (tools/accuracy, docs/accuracy.md).
//
// Messages
//   Those of BETINV, in the result's status; a closed form has none.
//
// Preconditions: n >= 1, 0 <= ac <= n - 1, 0 < yield_fraction < 1.
#pragma once

#include <cmath>
#include <cstdint>

#include "numerics/fixed_effort/betinv.hpp"
#include "numerics/fixed_effort/status.hpp"

namespace varnoke::fixed_effort {

namespace quality_levels_detail {

inline double as_shape(std::int32_t count) {
    return static_cast<double>(count);
}

// alpha^(1/n) as the exponential of the logarithm divided by n.
inline double nth_root(double alpha, std::int32_t n) {
    return std::exp(std::log(alpha) / as_shape(n));
}

}  // namespace quality_levels_detail

// The formulas over an inverse(p, a, b) that returns a NumericsResult.
template <class Inverse>
NumericsResult AQL(Inverse&& inverse, std::int32_t n, std::int32_t ac, double yield_fraction) {
    using namespace quality_levels_detail;
    const std::int32_t rj = ac + 1;
    if (rj == n) return {100.0 * nth_root(1.0 - yield_fraction, n), {}};
    const NumericsResult x = inverse(yield_fraction, as_shape(n - rj + 1), as_shape(rj));
    return {100.0 * (1.0 - x.value), x.status};
}

template <class Inverse>
NumericsResult IQL(Inverse&& inverse, std::int32_t n, std::int32_t ac) {
    using namespace quality_levels_detail;
    const std::int32_t rj = ac + 1;
    if (rj == n) return {100.0 * nth_root(0.5, n), {}};
    const NumericsResult x = inverse(0.5, as_shape(n - rj + 1), as_shape(rj));
    return {100.0 * (1.0 - x.value), x.status};
}

template <class Inverse>
NumericsResult UQL(Inverse&& inverse, std::int32_t n, std::int32_t ac, double yield_fraction) {
    using namespace quality_levels_detail;
    if (ac == 0) return {100.0 * (1.0 - nth_root(1.0 - yield_fraction, n)), {}};
    const NumericsResult x = inverse(yield_fraction, as_shape(ac + 1), as_shape(n - ac));
    return {100.0 * x.value, x.status};
}

// The program's levels, over BETINV.
NumericsResult AQL(std::int32_t n, std::int32_t ac, double yield_fraction);
NumericsResult IQL(std::int32_t n, std::int32_t ac);
NumericsResult UQL(std::int32_t n, std::int32_t ac, double yield_fraction);

}  // namespace varnoke::fixed_effort
