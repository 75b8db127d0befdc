// Approximate lower-tail quantile of the standard normal distribution.
#pragma once

namespace varnoke {

// The z with Phi(z) = p, within 4.5e-4, for 0 < p < 1. Any other p, a NaN
// included, gives 0, as p = 0.5 does.
double NORMQ(double p);

}  // namespace varnoke
