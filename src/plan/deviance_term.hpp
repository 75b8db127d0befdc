// The deviance term of the binomial saddle-point expansion:
//
//   deviance_term(x, m) = x ln(x / m) + m - x,   x >= 0, m > 0,
//
// which is never negative. Near x = m the closed form cancels badly, so there
// (|x - m| < 0.1 (x + m)) it is summed as the series
// (x - m)^2 / (x + m) + 2x sum_j v^(2j+1) / (2j + 1), v = (x - m) / (x + m),
// to full double precision.
#pragma once

namespace varnoke::plan {

double deviance_term(double x, double m);

}  // namespace varnoke::plan
