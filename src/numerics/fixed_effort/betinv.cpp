// BETINV over BetaiEvaluator: the log-gamma values of the front factor are
// computed once per call instead of at each of its up to 32 evaluations.
#include "numerics/fixed_effort/betinv.hpp"

#include <limits>

#include "numerics/fixed_effort/betai.hpp"

namespace varnoke::fixed_effort {

NumericsResult BETINV(double p, double a, double b) {
    // Checked before the evaluator is built, whose log-gamma values need a, b > 0.
    if (!BETINV_IN_DOMAIN(p, a, b)) return {std::numeric_limits<double>::quiet_NaN(), {}};
    BetaiEvaluator cdf(a, b);
    const double x = BETINV(p, a, b, cdf);
    return {x, cdf.status()};
}

}  // namespace varnoke::fixed_effort
