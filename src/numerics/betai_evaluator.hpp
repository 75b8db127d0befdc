// I_x(a, b) for fixed a and b, as a function of x alone.
#pragma once

#include <cstdio>

namespace varnoke {

// Gives the same bits as BETAI(a, b, x, messages) for every x, but computes
// the three log-gamma values of the front factor, which depend only on a and
// b, once at construction instead of at every evaluation. An inverse that
// evaluates one (a, b) many times saves six logarithms per evaluation.
class BetaiEvaluator {
 public:
  BetaiEvaluator(double a, double b, std::FILE* messages = stdout);
  double operator()(double x) const;

 private:
  double a_;
  double b_;
  double loggam_a_;
  double loggam_b_;
  double loggam_a_plus_b_;
  double switch_point_;
  std::FILE* messages_;
};

}  // namespace varnoke
