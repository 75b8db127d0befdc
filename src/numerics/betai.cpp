// BETAI: the regularized incomplete beta function
//   I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) K(a, b, x),
// with the continued fraction K of BETACF taken directly below the switch
// point (a + 1) / (a + b + 2) and through I_x(a, b) = 1 - I_(1-x)(b, a) from
// it on, so that the fraction always converges fast. The accuracy is that of
// the fraction, about CF_TOL relative; the two branches can differ by that
// much at the switch point, so the function is not exactly monotone there.
// At x = 0 and x = 1 the front factor is 0 and the result exactly 0 or 1.
#include <cmath>
#include <cstdio>

#include "numerics/betai.hpp"
#include "numerics/loggam.hpp"

namespace varnoke {

double BETAI(double a, double b, double x, std::FILE* messages) {
    if (!(x >= 0.0 && x <= 1.0)) {
        std::fprintf(messages, "Bad x in routine BETAI");
        return 0.0;
    }
    double front = 0.0;
    if (x != 0.0 && x != 1.0) {
        double s = a * std::log(x);
        s = b * std::log(1.0 - x) + s;
        s = s - LOGGAM(b);
        s = s - LOGGAM(a);
        s = LOGGAM(a + b) + s;
        front = std::exp(s);
    }
    const double switch_point = (a + 1.0) / ((b + 2.0) + a);
    if (x < switch_point) return (BETACF(a, b, x, messages) / a) * front;
    return 1.0 - (BETACF(b, a, 1.0 - x, messages) / b) * front;
}

}  // namespace varnoke
