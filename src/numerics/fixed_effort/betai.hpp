// BETAI: the regularized incomplete beta function I_x(a, b).
//
// Synopsis
//   BetaiEvaluator cdf(a, b);  cdf(x)     I_x(a, b) for fixed a, b; counts its
//                                          messages into cdf.status()
//   BETAI(a, b, x)                         the same, once, with its status
//
// Method
//   I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) K(a, b, x), with the continued
//   fraction K of BETACF taken directly below the switch point
//   (a + 1) / (a + b + 2) and through I_x(a, b) = 1 - I_(1-x)(b, a) from it
//   on, so that the fraction always converges fast; ln B(a, b) from three
//   LOGGAM values. The evaluator computes what depends only on a and b once:
//   the three log-gamma values, the switch point and the fraction's
//   coefficient factors for both orientations. At x = 0 and x = 1 the front
//   factor is 0 and the result exactly 0 or 1.
//
// Accuracy
//   Within CF_TOL of the exact value, absolute, and within 2 CF_TOL relative
//   where the fraction converges (checked against Boost.Math's ibeta over
//   shapes up to 300 in tests/numerics/fixed_effort/betai_test.cpp). The two branches can
//   differ by that much at the switch point, so the function is not exactly
//   monotone there. Bit for bit equal to the textbook transcription kept in
//   tests/numerics/fixed_effort/textbook_betai.hpp.
//
// Messages (numerics/status.hpp)
//   BAD_X_MESSAGE            x outside [0, 1] (a NaN included); value 0
//   ITERATION_LIMIT_MESSAGE  the fraction ended at ITMAX; value from its last
//                            iteration
#pragma once

#include <cmath>

#include "numerics/fixed_effort/betacf.hpp"
#include "numerics/fixed_effort/status.hpp"

namespace varnoke::fixed_effort {

// I_x(a, b) for fixed a > 0 and b > 0, as a function of x alone.
class BetaiEvaluator {
public:
    BetaiEvaluator(double a, double b);
    double operator()(double x);
    // The messages met by every evaluation so far.
    const NumericsStatus& status() const { return status_; }

private:
    double a_;
    double b_;
    double loggam_a_;
    double loggam_b_;
    double loggam_a_plus_b_;
    double switch_point_;
    ContinuedFraction direct_;      // K(a, b, x), below the switch point
    ContinuedFraction complement_;  // K(b, a, 1 - x), from the switch point on
    NumericsStatus status_{};
};

NumericsResult BETAI(double a, double b, double x);

// Inline, so that an inverse instantiated over the evaluator runs each
// evaluation without calls other than those of the logarithm and exponential.
inline double BetaiEvaluator::operator()(double x) {
    if (!(x >= 0.0 && x <= 1.0)) {
        ++status_.bad_x_arguments;
        return 0.0;
    }
    // The fraction does not depend on the front factor: computing it first lets
    // the processor overlap the logarithms with its divisions.
    const bool direct = x < switch_point_;
    const BetacfResult fraction = direct ? direct_(x) : complement_(1.0 - x);
    if (!fraction.converged) ++status_.iteration_limit_hits;
    double front = 0.0;
    if (x != 0.0 && x != 1.0) {
        double s = a_ * std::log(x);
        s = b_ * std::log(1.0 - x) + s;
        s = s - loggam_b_;
        s = s - loggam_a_;
        s = loggam_a_plus_b_ + s;
        front = std::exp(s);
    }
    if (direct) return (fraction.value / a_) * front;
    return 1.0 - (fraction.value / b_) * front;
}

}  // namespace varnoke::fixed_effort
