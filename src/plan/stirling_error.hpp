// The error of Stirling's formula for k!, in logarithms:
//
//   stirling_error(k) = ln(k!) - ln(sqrt(2 pi k) (k / e)^k),   k >= 1.
//
// For k <= 15 it is formed from the log-gamma function, where the cancellation
// costs at most about 1e-14 absolutely; above that from the asymptotic series
// 1/(12k) - 1/(360k^3) + ..., cut where its next term is below 1e-17 relative.
#pragma once

namespace varnoke::plan {

double stirling_error(double k);

}  // namespace varnoke::plan
