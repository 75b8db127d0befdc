// BETINV: the inverse of the regularized incomplete beta function in x, the
// x in [0, 1] with I_x(a, b) = p, by a fixed-effort bracketing search.
//
// Synopsis
//   BETINV(p, a, b)        the program's inverse, over BETAI, with its status
//   BETINV(p, a, b, cdf)   the same search over any cdf(x) (tests, benchmarks)
//
// Method
//   A start at the normal approximation of the beta distribution, mean
//   a / (a + b) plus NORMQ(p) standard deviations (or a bound of [0, 1] when
//   p is extreme or the start falls outside), steps of BETINV_STEP from there
//   until the root is bracketed, then exactly six bisections and exactly six
//   false-position steps; the last false-position point is the result. There
//   is no convergence loop: at most 32 evaluations of I_x per call.
//
// Accuracy
//   After the bisections the bracket is at most BETINV_BRACKET_WIDTH
//   (0.05 / 64 = 0.00078125) wide, so the result lies within that of the root
//   of BETAI, and usually far closer after false position. Against the exact
//   root (Boost.Math's ibeta_inv in long double) the error measured over every
//   a >= 2, b >= 1 with a + b <= 301 at p = 0.5, 0.75, 0.9, 0.95 and 0.99 is
//   below 1e-7; for shapes up to a + b = 100001 only the bracket width is
//   guaranteed, and it is reached near x = 0 and x = 1 at p = 0.99.
//   Measured by: ctest --preset default -R BetinvOracle
//   (tests/numerics/fixed_effort/betinv_oracle_test.cpp).
//
// Messages
//   Those of BETAI, counted over all its evaluations in the result's status.
//   Outside the domain (p outside [0, 1], a NaN included, or a <= 0, or
//   b <= 0) the value is a quiet NaN, with no evaluation and no message.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

#include "numerics/fixed_effort/normq.hpp"
#include "numerics/fixed_effort/status.hpp"

namespace varnoke::fixed_effort {

// Absolute tolerance on I_x - p that ends a bisection or false-position step
// early, and the margin of the clamps on the normal start. For p of ordinary
// size no two doubles are this close, so the early stop is an exact hit.
inline constexpr double TOL = 1.17577e-37;
// Below this p the search starts from x = 0 and goes up.
inline constexpr double BETINV_LOW_P = 0.05;
// Above this p the search starts from x = 1 and goes down.
inline constexpr double BETINV_HIGH_P = 0.95;
// Distance between consecutive search points.
inline constexpr double BETINV_STEP = 0.05;
inline constexpr int BETINV_BISECTION_STEPS = 6;
inline constexpr int BETINV_FALSE_POSITION_STEPS = 6;
// Width of the bracket after the bisections, at most: the step halved
// BETINV_BISECTION_STEPS times.
inline constexpr double BETINV_BRACKET_WIDTH = BETINV_STEP / (1 << BETINV_BISECTION_STEPS);

// True when BETINV is defined for (p, a, b): 0 <= p <= 1, a > 0, b > 0.
inline bool BETINV_IN_DOMAIN(double p, double a, double b) {
    return p >= 0.0 && p <= 1.0 && a > 0.0 && b > 0.0;
}

// The x with cdf(x) = p, where cdf(x) is I_x(a, b). Outside the domain a
// quiet NaN, without evaluating cdf.
template <class Cdf>
requires std::invocable<Cdf&, double>
double BETINV(double p, double a, double b, Cdf&& cdf) {
    if (!BETINV_IN_DOMAIN(p, a, b)) return std::numeric_limits<double>::quiet_NaN();
    if (a == 1.0 && b == 1.0) return p;  // I_x(1, 1) = x

    double xlo = 0.0;
    double flo = 0.0;
    double xhi = 1.0;
    double fhi = 1.0;
    bool search_up = true;
    if (p < BETINV_LOW_P) {
        search_up = true;
    } else if (p > BETINV_HIGH_P) {
        search_up = false;
    } else {
        const double s = a + b;
        const double sd = std::sqrt(a * b / ((s + 1.0) * s * s));
        const double x0 = NORMQ(p) * sd + a / s;
        if (x0 < TOL) {
            search_up = true;
        } else if (x0 > 1.0 - TOL) {
            search_up = false;
        } else {
            const double f0 = cdf(x0);
            search_up = f0 <= p;
            if (search_up) {
                xlo = x0;
                flo = f0;
            } else {
                xhi = x0;
                fhi = f0;
            }
        }
    }

    // Step from the start until the root is bracketed, one addition at a time.
    if (search_up) {
        for (;;) {
            xhi = xlo + BETINV_STEP;
            if (xhi >= 1.0) {
                xhi = 1.0;
                fhi = 1.0;
                break;
            }
            fhi = cdf(xhi);
            if (fhi == p) return xhi;
            if (fhi > p) break;
            xlo = xhi;
            flo = fhi;
        }
    } else {
        for (;;) {
            xlo = xhi - BETINV_STEP;
            if (xlo <= 0.0) {
                xlo = 0.0;
                flo = 0.0;
                break;
            }
            flo = cdf(xlo);
            if (flo == p) return xlo;
            if (flo < p) break;
            xhi = xlo;
            fhi = flo;
        }
    }

    for (int step = 0; step < BETINV_BISECTION_STEPS; ++step) {
        const double xm = (xhi + xlo) * 0.5;
        const double fm = cdf(xm);
        const double d = fm - p;
        if (std::fabs(d) < TOL) return xm;
        if (d <= 0.0) {
            xlo = xm;
            flo = fm;
        } else {
            xhi = xm;
            fhi = fm;
        }
    }

    double xn = xlo;
    for (int step = 0; step < BETINV_FALSE_POSITION_STEPS; ++step) {
        // flo <= p < fhi (or p = fhi = 1) keeps the denominator positive and xn
        // in the bracket; the bracket is at most BETINV_BRACKET_WIDTH wide here, too narrow
        // for rounding to carry xn past 0 or 1.
        xn = xlo + (xhi - xlo) / (fhi - flo) * (p - flo);
        const double fn = cdf(xn);
        const double d = fn - p;
        if (std::fabs(d) < TOL) return xn;
        if (d <= 0.0) {
            xlo = xn;
            flo = fn;
        } else {
            xhi = xn;
            fhi = fn;
        }
    }
    return xn;
}

// The program's BETINV: the inverse of I_x(a, b) as BETAI computes it (to the
// last bit), with the messages of all its evaluations.
NumericsResult BETINV(double p, double a, double b);

}  // namespace varnoke::fixed_effort
