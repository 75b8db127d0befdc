#include "plan/acceptance_probability.hpp"

#include "plan/binomial_pmf.hpp"

namespace varnoke::plan {

namespace {

constexpr double TAIL_REST = 0x1p-55;  // what is left of a tail, relative to its sum, when the sum stops

// The sum of P(X = k) over k = first, first - 1, ..., 0, for first below the
// mean, where the ratio P(X = k - 1) / P(X = k) = k q / ((n - k + 1) p) is below
// 1 and falls as k falls.
double lower_tail(std::int32_t n, std::int32_t first, double p) {
    const double q_over_p = (1.0 - p) / p;
    double term = binomial_pmf(first, n, p);
    double sum = term;
    for (std::int32_t k = first; k > 0 && term > 0.0; --k) {
        const double ratio = static_cast<double>(k) * q_over_p / static_cast<double>(n - k + 1);
        if (term * ratio < TAIL_REST * sum * (1.0 - ratio)) break;
        term *= ratio;
        sum += term;
    }
    return sum;
}

// The sum of P(X = k) over k = first, first + 1, ..., n, for first above the
// mean, where the ratio P(X = k + 1) / P(X = k) = (n - k) p / ((k + 1) q) is
// below 1 and falls as k grows.
double upper_tail(std::int32_t n, std::int32_t first, double p) {
    const double p_over_q = p / (1.0 - p);
    double term = binomial_pmf(first, n, p);
    double sum = term;
    for (std::int32_t k = first; k < n && term > 0.0; ++k) {
        const double ratio = static_cast<double>(n - k) * p_over_q / static_cast<double>(k + 1);
        if (term * ratio < TAIL_REST * sum * (1.0 - ratio)) break;
        term *= ratio;
        sum += term;
    }
    return sum;
}

}  // namespace

double acceptance_probability(std::int32_t n, std::int32_t ac, double p) {
    if (ac < 0) return 0.0;
    if (ac >= n) return 1.0;
    if (p <= 0.0) return 1.0;
    if (p >= 1.0) return 0.0;
    const double mean = static_cast<double>(n) * p;
    if (static_cast<double>(ac) < mean) return lower_tail(n, ac, p);
    return 1.0 - upper_tail(n, ac + 1, p);
}

}  // namespace varnoke::plan
