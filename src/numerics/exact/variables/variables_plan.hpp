// Plans by variables: n measurements of a characteristic X, normal with mean
// mu and standard deviation sigma, judged against an upper limit U, a lower
// limit L, or both. The fraction nonconforming of the process is
// p = P(X > U) (+ P(X < L)). sigma is known (a historical value) or unknown,
// and then estimated by the sample standard deviation s with n - 1 degrees
// of freedom.
//
// A plan is the pair (n, k), k the acceptability constant of the k-method
// (Form 1): with one limit the lot is accepted when the quality index
// Q = (U - mean)/sigma, or (U - mean)/s, is at least k (for a lower limit
// (mean - L)). The M-method (Form 2) and two limits are in
// mvu_estimate.hpp and two_limits.hpp.
//
// Reference: E. G. Schilling and D. V. Neubauer, Acceptance Sampling in
// Quality Control, 3rd ed. (CRC, 2017), ch. 7 (variables plans); MIL-STD-414
// (1957), Sections B and D.
#pragma once

#include <cmath>
#include <cstdint>

namespace varnoke::exact {

enum class Sigma { known, unknown };

struct VariablesPlan {
    std::int64_t n = 0;  // measurements
    double k = 0.0;      // the acceptability constant
    Sigma sigma = Sigma::unknown;
};

// The largest sample of a variables plan: the range over which the OC, its
// levels and the designs are tested (tests/numerics/exact/variables/).
inline constexpr std::int64_t MAX_VARIABLES_SAMPLE = 100'000;

// The largest |k| of the range over which the OC is tested: k = 20 stands
// for a fraction of 2.8e-89 beyond the limit, far beyond any plan. The
// routines take any finite k.
inline constexpr double MAX_ACCEPTABILITY_CONSTANT = 20.0;

// 2 <= n <= MAX_VARIABLES_SAMPLE.
inline bool is_variables_sample_size(std::int64_t n) {
    return n >= 2 && n <= MAX_VARIABLES_SAMPLE;
}

// A sample size in range and a finite k.
inline bool is_variables_plan(const VariablesPlan& plan) {
    return is_variables_sample_size(plan.n) && std::isfinite(plan.k);
}

}  // namespace varnoke::exact
