// BetaiEvaluator: BETAI with the work that depends only on a and b done once.
// Every operation that remains is BETAI's and BETACF's, in the same order and
// grouping, so the results are equal to the last bit. Two rewrites keep the
// bits exactly: a stored factor is the same product BETACF forms before it
// multiplies by x, and BETACF's renormalised denominator D, which is 1 after
// every iteration, is used as the constant 1 from the second iteration on
// (y * 1 = y exactly in binary floating point).
#include "numerics/betai_evaluator.hpp"

#include <cmath>
#include <cstdio>

#include "numerics/betai.hpp"
#include "numerics/loggam.hpp"

namespace varnoke {

BetaiEvaluator::Fraction::Fraction(double p_, double q_)
    : p(p_),
      q(q_),
      p_plus_q(p_ + q_),
      p_plus_1(p_ + 1.0),
      p_minus_1(p_ - 1.0),
      set_up_ratio(p_plus_q / p_plus_1) {}

void BetaiEvaluator::Fraction::extend_to(int iteration) {
    for (; known < iteration; ++known) {
        const double m = static_cast<double>(known + 1);
        const double two_m = 2.0 * m;
        even_factor[static_cast<std::size_t>(known)] = ((q - m) / ((two_m + p) * (two_m + p_minus_1))) * m;
        odd_factor[static_cast<std::size_t>(known)] =
            ((m + p_plus_q) / ((two_m + p_plus_1) * (two_m + p))) * (m + p);
    }
}

BetaiEvaluator::BetaiEvaluator(double a, double b, std::FILE* messages)
    : a_(a),
      b_(b),
      loggam_a_(LOGGAM(a)),
      loggam_b_(LOGGAM(b)),
      loggam_a_plus_b_(LOGGAM(a + b)),
      switch_point_((a + 1.0) / ((b + 2.0) + a)),
      messages_(messages),
      direct_(a, b),
      complement_(b, a) {}

}  // namespace varnoke
