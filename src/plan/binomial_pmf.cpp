#include "plan/binomial_pmf.hpp"

#include <cmath>

#include "plan/deviance_term.hpp"
#include "plan/stirling_error.hpp"

namespace varnoke::plan {

namespace {

constexpr double LN_2PI = 1.837877066409345483560659472811;  // ln(2 pi)

}  // namespace

double binomial_pmf(std::int32_t k, std::int32_t n, double p) {
    const double q = 1.0 - p;
    const double kd = static_cast<double>(k);
    const double nd = static_cast<double>(n);
    if (p == 0.0) return k == 0 ? 1.0 : 0.0;
    if (p == 1.0) return k == n ? 1.0 : 0.0;
    if (k == 0) return std::exp(nd * std::log1p(-p));
    if (k == n) return std::exp(nd * std::log(p));

    const double n_minus_k = nd - kd;
    const double log_core = stirling_error(nd) - stirling_error(kd) - stirling_error(n_minus_k) -
                            deviance_term(kd, nd * p) - deviance_term(n_minus_k, nd * q);
    const double log_scale = LN_2PI + std::log(kd) + std::log1p(-kd / nd);
    return std::exp(log_core - 0.5 * log_scale);
}

}  // namespace varnoke::plan
