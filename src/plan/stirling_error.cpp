#include "plan/stirling_error.hpp"

#include <cmath>

namespace varnoke::plan {

namespace {

constexpr double LN_SQRT_2PI = 0.918938533204672741780329736406;  // ln(sqrt(2 pi))
constexpr double SERIES_FROM = 15.0;                              // the series is used above this k

// Coefficients of the asymptotic series: 1/12, 1/360, 1/1260, 1/1680, 1/1188.
constexpr double S0 = 0.083333333333333333333;
constexpr double S1 = 0.00277777777777777777778;
constexpr double S2 = 0.00079365079365079365079365;
constexpr double S3 = 0.000595238095238095238095238;
constexpr double S4 = 0.0008417508417508417508417508;

}  // namespace

double stirling_error(double k) {
    if (k <= SERIES_FROM) {
        return std::lgamma(k + 1.0) - (k + 0.5) * std::log(k) + k - LN_SQRT_2PI;
    }
    const double kk = k * k;
    if (k > 500.0) return (S0 - S1 / kk) / k;
    if (k > 80.0) return (S0 - (S1 - S2 / kk) / kk) / k;
    if (k > 35.0) return (S0 - (S1 - (S2 - S3 / kk) / kk) / kk) / k;
    return (S0 - (S1 - (S2 - (S3 - S4 / kk) / kk) / kk) / kk) / k;
}

}  // namespace varnoke::plan
