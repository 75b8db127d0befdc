// ln Gamma(x) for x > 0 by a fixed six-term Lanczos series (g = 5).
#pragma once

#include <array>

namespace varnoke {

// Series coefficients, applied in this order to the divisors x, x+1, ..., x+5.
inline constexpr std::array<double, 6> LOGGAM_COEFFS = {76.18009173,  -86.50532033,  24.01409822,
                                                        -1.231739516, 0.00120858003, -5.36382e-06};

double LOGGAM(double x);

}  // namespace varnoke
