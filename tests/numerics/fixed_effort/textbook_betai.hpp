// The textbook transcription of the incomplete beta function and its
// continued fraction, kept as the oracle of the program's BETAI: plain code in
// the order and grouping of the recurrence, each evaluation on its own, with
// no stored coefficient and no special first iteration. The program's
// evaluator must give the same bits at every point.
#pragma once

#include <cmath>

#include "numerics/fixed_effort/betacf.hpp"
#include "numerics/fixed_effort/loggam.hpp"

namespace varnoke::testing {

inline fixed_effort::BetacfResult textbook_betacf(double a, double b, double x) {
    const double a_plus_b = a + b;
    const double a_plus_1 = a + 1.0;
    const double a_minus_1 = a - 1.0;
    double n_prev = 1.0;
    double d_prev = 1.0;
    double n = 1.0;
    double d = 1.0 - (a_plus_b / a_plus_1) * x;
    for (int iteration = 1; iteration <= fixed_effort::ITMAX; ++iteration) {
        const double m = static_cast<double>(iteration);
        const double two_m = 2.0 * m;
        const double d_even = (((b - m) / ((two_m + a) * (two_m + a_minus_1))) * m) * x;
        const double n_even = d_even * n_prev + n;
        const double d_even_den = d_even * d_prev + d;
        const double d_odd = -((((m + a_plus_b) / ((two_m + a_plus_1) * (two_m + a))) * (m + a)) * x);
        const double n_odd = d_odd * n + n_even;
        const double n_last = n;
        const double d_odd_den = d_odd * d + d_even_den;
        n_prev = n_even / d_odd_den;
        d_prev = d_even_den / d_odd_den;
        n = n_odd / d_odd_den;
        d = 1.0;
        if (std::fabs(n - n_last) < fixed_effort::CF_TOL * std::fabs(n)) return {n, iteration, true};
    }
    return {n, fixed_effort::ITMAX, false};
}

// I_x(a, b); `bad_x` and `iteration_limit` tell which message the evaluation
// would have shown.
struct TextbookBetai {
    double value;
    bool bad_x;
    bool iteration_limit;
};

inline TextbookBetai textbook_betai(double a, double b, double x) {
    if (!(x >= 0.0 && x <= 1.0)) return {0.0, true, false};
    double front = 0.0;
    if (x != 0.0 && x != 1.0) {
        double s = a * std::log(x);
        s = b * std::log(1.0 - x) + s;
        s = s - fixed_effort::LOGGAM(b);
        s = s - fixed_effort::LOGGAM(a);
        s = fixed_effort::LOGGAM(a + b) + s;
        front = std::exp(s);
    }
    const double switch_point = (a + 1.0) / ((b + 2.0) + a);
    if (x < switch_point) {
        const fixed_effort::BetacfResult k = textbook_betacf(a, b, x);
        return {(k.value / a) * front, false, !k.converged};
    }
    const fixed_effort::BetacfResult k = textbook_betacf(b, a, 1.0 - x);
    return {1.0 - (k.value / b) * front, false, !k.converged};
}

}  // namespace varnoke::testing
