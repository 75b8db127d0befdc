#include "numerics/fixed_effort/betai.hpp"

#include "numerics/fixed_effort/loggam.hpp"

namespace varnoke::fixed_effort {

BetaiEvaluator::BetaiEvaluator(double a, double b)
    : a_(a),
      b_(b),
      loggam_a_(LOGGAM(a)),
      loggam_b_(LOGGAM(b)),
      loggam_a_plus_b_(LOGGAM(a + b)),
      switch_point_((a + 1.0) / ((b + 2.0) + a)),
      direct_(a, b),
      complement_(b, a) {}

NumericsResult BETAI(double a, double b, double x) {
    BetaiEvaluator cdf(a, b);
    const double value = cdf(x);
    return {value, cdf.status()};
}

}  // namespace varnoke::fixed_effort
