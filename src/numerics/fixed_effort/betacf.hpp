// BETACF: the continued fraction of the regularized incomplete beta function.
//
// Synopsis
//   ContinuedFraction k(a, b);  k(x)       K(a, b, x) for fixed a, b
//   BETACF(a, b, x)                         the same, once
//
// Method
//   K = 1 / (1 + d1 / (1 + d2 / (1 + ...))),
//   d(2m)   =  m (b - m) x / ((a + 2m - 1)(a + 2m)),
//   d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)),
//   (Abramowitz and Stegun 26.5.8), evaluated forward by the three-term
//   recurrence of its convergents and renormalised by the newest denominator
//   in every iteration, which is then exactly 1 (Press, Flannery, Teukolsky
//   and Vetterling, Numerical Recipes, 1986, section 6.3).
//   The x-free factors of d(2m) and d(2m+1) are computed once per (a, b), as
//   the iterations first need them, so that an inverse evaluating one (a, b)
//   many times pays only for the multiplications by x and the divisions.
//   It stops when two successive convergents differ by less than CF_TOL
//   relative, or after ITMAX iterations; it converges quickly for x below
//   (a + 1) / (a + b + 2), which is why BETAI only calls it there.
//
// Accuracy
//   About CF_TOL relative where it converges. The iteration count grows like
//   sqrt(max(a, b)) near the switch point: 68 iterations for
//   a = b = 10000, x = 0.4999, and the limit of ITMAX for a = b = 50000
//   (pinned in tests/numerics/fixed_effort/betai_test.cpp).
//
// Messages
//   None itself: a result that ended at ITMAX says so (converged = false), and
//   BETAI counts it as an iteration-limit hit (numerics/status.hpp).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace varnoke::fixed_effort {

// Largest number of iterations of the continued fraction.
inline constexpr int ITMAX = 100;
// Relative tolerance of the continued fraction's convergence test.
inline constexpr double CF_TOL = 3e-07;

// The fraction's value with the number of iterations it took; `converged` is
// false when ITMAX iterations ended without meeting the test (the value is
// then the approximation of the last iteration).
struct BetacfResult {
    double value;
    int iterations;
    bool converged;
};

// K(a, b, x) for fixed a and b. No allocation: the coefficient tables live in
// the object (1.6 kB).
class ContinuedFraction {
public:
    ContinuedFraction(double a, double b);
    BetacfResult operator()(double x);

private:
    void extend_to(int iteration);

    double a_;
    double b_;
    double a_plus_b_;
    double a_plus_1_;
    double a_minus_1_;
    double set_up_ratio_;                    // (a + b) / (a + 1)
    int known_ = 0;                          // iterations whose coefficient factors are stored
    std::array<double, ITMAX> even_factor_;  // m (b - m) / ((a + 2m)(a + 2m - 1)), up to `known_`
    std::array<double, ITMAX> odd_factor_;   // (a + b + m)(a + m) / ((a + 2m + 1)(a + 2m))
};

BetacfResult BETACF(double a, double b, double x);

namespace betacf_detail {

// The newest convergent n / 1 and the one before it, n_prev / d_prev.
struct Convergents {
    double n_prev = 1.0;
    double d_prev = 1.0;
    double n = 1.0;
};

// One iteration: the even and the odd term with their coefficients d_even
// and d_odd, from a newest denominator `d` (the set-up value in the first
// iteration, exactly 1 after every renormalisation), then the renormalisation.
// True when the convergence test is met. Inlined with d = 1.0 the product
// d_odd * d folds away exactly.
inline bool iterate(Convergents& c, double d, double d_even, double d_odd) {
    const double n_even = d_even * c.n_prev + c.n;
    const double d_even_den = d_even * c.d_prev + d;
    const double n_odd = d_odd * c.n + n_even;
    const double n_last = c.n;
    const double d_odd_den = d_odd * d + d_even_den;
    c.n_prev = n_even / d_odd_den;
    c.d_prev = d_even_den / d_odd_den;
    c.n = n_odd / d_odd_den;
    return std::fabs(c.n - n_last) < CF_TOL * std::fabs(c.n);
}

}  // namespace betacf_detail

// Inline, so that an inverse instantiated over BETAI runs each evaluation
// without calls other than those of the logarithm and exponential.
inline BetacfResult ContinuedFraction::operator()(double x) {
    if (known_ == 0) extend_to(1);
    betacf_detail::Convergents c;
    const double set_up_denominator = 1.0 - set_up_ratio_ * x;
    if (betacf_detail::iterate(c, set_up_denominator, even_factor_[0] * x, -(odd_factor_[0] * x)))
        return {c.n, 1, true};
    for (int iteration = 2; iteration <= ITMAX; ++iteration) {
        if (iteration > known_) extend_to(iteration);
        const auto k = static_cast<std::size_t>(iteration - 1);
        if (betacf_detail::iterate(c, 1.0, even_factor_[k] * x, -(odd_factor_[k] * x)))
            return {c.n, iteration, true};
    }
    return {c.n, ITMAX, false};
}

}  // namespace varnoke::fixed_effort
