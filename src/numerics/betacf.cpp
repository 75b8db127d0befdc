// BETACF: the continued fraction of the incomplete beta function,
//   K = 1 / (1 + d1 / (1 + d2 / (1 + ...))),
//   d(2m)   =  m (b - m) x / ((a + 2m - 1)(a + 2m)),
//   d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)),
// evaluated forward by the three-term recurrence of its convergents,
// renormalised by the newest denominator in every iteration. It stops when
// two successive convergents differ by less than CF_TOL relative, or after
// ITMAX iterations with a message; it converges quickly for x below
// (a + 1) / (a + b + 2), which is why BETAI only calls it there.
#include <cmath>
#include <cstdio>

#include "numerics/betai.hpp"

namespace varnoke {

BetacfResult BETACF_COUNTED(double a, double b, double x, std::FILE* messages) {
    const double a_plus_b = a + b;
    const double a_plus_1 = a + 1.0;
    const double a_minus_1 = a - 1.0;
    double n_prev = 1.0;
    double d_prev = 1.0;
    double n = 1.0;
    double d = 1.0 - (a_plus_b / a_plus_1) * x;
    for (int iteration = 1; iteration <= ITMAX; ++iteration) {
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
        if (std::fabs(n - n_last) < CF_TOL * std::fabs(n)) return {n, iteration, true};
    }
    std::fprintf(messages, "a or b too big, or ITMAX too small in BETACF.");
    return {n, ITMAX, false};
}

double BETACF(double a, double b, double x, std::FILE* messages) {
    return BETACF_COUNTED(a, b, x, messages).value;
}

}  // namespace varnoke
