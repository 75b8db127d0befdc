// Regularized incomplete beta function I_x(a, b) and its continued fraction.
#pragma once

#include <cstdio>

namespace varnoke {

// Largest number of iterations of the continued fraction.
inline constexpr int ITMAX = 100;
// Relative tolerance of the continued fraction's convergence test.
inline constexpr double CF_TOL = 3e-07;

// The continued fraction's value together with the number of iterations it
// took; `converged` is false when ITMAX iterations ended without meeting the
// test (the value is then the approximation of the last iteration).
struct BetacfResult {
    double value;
    int iterations;
    bool converged;
};

// The continued fraction K(a, b, x), with its iteration count. Writes the
// iteration-limit message to `messages` when it does not converge.
BetacfResult BETACF_COUNTED(double a, double b, double x, std::FILE* messages = stdout);

// The continued fraction K(a, b, x) alone.
double BETACF(double a, double b, double x, std::FILE* messages = stdout);

// I_x(a, b) for a > 0, b > 0, 0 <= x <= 1. An x outside [0, 1] writes a
// message to `messages` and gives 0.
double BETAI(double a, double b, double x, std::FILE* messages = stdout);

}  // namespace varnoke
