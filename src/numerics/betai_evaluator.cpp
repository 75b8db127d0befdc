// BetaiEvaluator: BETAI with its log-gamma values computed once. Each
// evaluation repeats BETAI's operations in the same order and grouping, with
// the cached values put where BETAI calls LOGGAM, so the results are equal
// to the last bit.
#include "numerics/betai_evaluator.hpp"

#include <cmath>
#include <cstdio>

#include "numerics/betai.hpp"
#include "numerics/loggam.hpp"

namespace varnoke {

BetaiEvaluator::BetaiEvaluator(double a, double b, std::FILE* messages)
    : a_(a),
      b_(b),
      loggam_a_(LOGGAM(a)),
      loggam_b_(LOGGAM(b)),
      loggam_a_plus_b_(LOGGAM(a + b)),
      switch_point_((a + 1.0) / ((b + 2.0) + a)),
      messages_(messages) {}

double BetaiEvaluator::operator()(double x) const {
  if (!(x >= 0.0 && x <= 1.0)) {
    std::fprintf(messages_, "Bad x in routine BETAI");
    return 0.0;
  }
  double front = 0.0;
  if (x != 0.0 && x != 1.0) {
    double s = a_ * std::log(x);
    s = b_ * std::log(1.0 - x) + s;
    s = s - loggam_b_;
    s = s - loggam_a_;
    s = loggam_a_plus_b_ + s;
    front = std::exp(s);
  }
  if (x < switch_point_) return (BETACF(a_, b_, x, messages_) / a_) * front;
  return 1.0 - (BETACF(b_, a_, 1.0 - x, messages_) / b_) * front;
}

}  // namespace varnoke
