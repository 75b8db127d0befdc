#include "numerics/exact/bayes/beta_regions.hpp"
#include "numerics/exact/domain.hpp"

#include <cmath>

#include "numerics/exact/bayes/log_beta_tail.hpp"

namespace varnoke::exact {
namespace {

constexpr long double LOG_HALF = -0.693147180559945309417232121458176568L;

}  // namespace

BetaRegions beta_regions(double a, double b, double aql, double rql) {
    if (!(aql > 0.0 && aql < rql && rql < 1.0) ||
        !(a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b)))
        return BetaRegions{NaN, NaN, NaN, NaN};
    const long double below_aql = log_beta_cdf(a, b, aql);
    const long double above_aql = log_beta_ccdf(a, b, aql);
    const long double below_rql = log_beta_cdf(a, b, rql);
    const long double above_rql = log_beta_ccdf(a, b, rql);
    long double between;
    if (below_rql <= LOG_HALF) {
        between = log_subtract(below_rql, below_aql);
    } else if (above_aql <= LOG_HALF) {
        between = log_subtract(above_aql, above_rql);
    } else {
        // Both outer regions hold less than 1/2: the middle holds the median.
        between = std::log1p(-(std::exp(below_aql) + std::exp(above_rql)));
    }
    return BetaRegions{below_aql, between, above_rql, below_rql};
}

BayesFactors log_bayes_factors(const BetaRegions& prior, const BetaRegions& posterior) {
    // Each ratio of posterior to prior probability first: those are the
    // numbers of like size.
    const long double below_aql = posterior.log_below_aql - prior.log_below_aql;
    const long double between = posterior.log_between - prior.log_between;
    const long double above_rql = posterior.log_above_rql - prior.log_above_rql;
    const long double below_rql = posterior.log_below_rql - prior.log_below_rql;
    return BayesFactors{static_cast<double>(below_rql - above_rql),
                        static_cast<double>(below_aql - above_rql), static_cast<double>(below_aql - between),
                        static_cast<double>(between - above_rql)};
}

}  // namespace varnoke::exact
