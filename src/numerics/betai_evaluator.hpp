// I_x(a, b) for fixed a and b, as a function of x alone.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>

#include "numerics/betai.hpp"

namespace varnoke {

// Gives the same bits as BETAI(a, b, x, messages) for every x, and writes the
// same messages, but does the work that depends only on a and b once instead
// of at every evaluation: the three log-gamma values of the front factor,
// the switch point, and the x-free factors of the continued fraction's
// coefficients (kept per iteration as they are first needed, for both
// orientations of the fraction). An inverse that evaluates one (a, b) many
// times saves six logarithms and two divisions per iteration. No allocation:
// the tables live in the object (about 3.3 kB).
class BetaiEvaluator {
public:
    BetaiEvaluator(double a, double b, std::FILE* messages = stdout);
    double operator()(double x);

private:
    // The continued fraction K(p, q, x) of BETACF for fixed p and q.
    struct Fraction {
        Fraction(double p, double q);
        double operator()(double x, std::FILE* messages);
        void extend_to(int iteration);

        double p;
        double q;
        double p_plus_q;
        double p_plus_1;
        double p_minus_1;
        double set_up_ratio;                    // (p + q) / (p + 1)
        int known = 0;                          // iterations whose coefficient factors are stored
        std::array<double, ITMAX> even_factor;  // filled up to `known`
        std::array<double, ITMAX> odd_factor;
    };

    double a_;
    double b_;
    double loggam_a_;
    double loggam_b_;
    double loggam_a_plus_b_;
    double switch_point_;
    std::FILE* messages_;
    Fraction direct_;      // K(a, b, x), below the switch point
    Fraction complement_;  // K(b, a, 1 - x), from the switch point on
};

// Inline, so that an inverse instantiated over the evaluator runs each
// evaluation without calls other than those of the logarithm and exponential.
inline double BetaiEvaluator::Fraction::operator()(double x, std::FILE* messages) {
    if (known == 0) extend_to(1);
    double n_prev = 1.0;
    double d_prev = 1.0;
    double n = 1.0;
    const double d = 1.0 - set_up_ratio * x;

    // The first iteration, with the set-up denominator.
    {
        const double d_even = even_factor[0] * x;
        const double n_even = d_even * n_prev + n;
        const double d_even_den = d_even * d_prev + d;
        const double d_odd = -(odd_factor[0] * x);
        const double n_odd = d_odd * n + n_even;
        const double n_last = n;
        const double d_odd_den = d_odd * d + d_even_den;
        n_prev = n_even / d_odd_den;
        d_prev = d_even_den / d_odd_den;
        n = n_odd / d_odd_den;
        if (std::fabs(n - n_last) < CF_TOL * std::fabs(n)) return n;
    }
    // The others, with the denominator renormalised to 1.
    for (int iteration = 2; iteration <= ITMAX; ++iteration) {
        if (iteration > known) extend_to(iteration);
        const auto k = static_cast<std::size_t>(iteration - 1);
        const double d_even = even_factor[k] * x;
        const double n_even = d_even * n_prev + n;
        const double d_even_den = d_even * d_prev + 1.0;
        const double d_odd = -(odd_factor[k] * x);
        const double n_odd = d_odd * n + n_even;
        const double n_last = n;
        const double d_odd_den = d_odd + d_even_den;
        n_prev = n_even / d_odd_den;
        d_prev = d_even_den / d_odd_den;
        n = n_odd / d_odd_den;
        if (std::fabs(n - n_last) < CF_TOL * std::fabs(n)) return n;
    }
    std::fprintf(messages, "a or b too big, or ITMAX too small in BETACF.");
    return n;
}

inline double BetaiEvaluator::operator()(double x) {
    if (!(x >= 0.0 && x <= 1.0)) {
        std::fprintf(messages_, "Bad x in routine BETAI");
        return 0.0;
    }
    // The fraction does not depend on the front factor: computing it first lets
    // the processor overlap the logarithms with its divisions.
    const bool direct = x < switch_point_;
    const double fraction = direct ? direct_(x, messages_) : complement_(1.0 - x, messages_);
    double front = 0.0;
    if (x != 0.0 && x != 1.0) {
        double s = a_ * std::log(x);
        s = b_ * std::log(1.0 - x) + s;
        s = s - loggam_b_;
        s = s - loggam_a_;
        s = loggam_a_plus_b_ + s;
        front = std::exp(s);
    }
    if (direct) return (fraction / a_) * front;
    return 1.0 - (fraction / b_) * front;
}

}  // namespace varnoke
