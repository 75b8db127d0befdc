#include "numerics/exact/bayes/beta_prior.hpp"
#include "numerics/exact/domain.hpp"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

constexpr double MAX_CONCENTRATION = 1e300;

}  // namespace

BetaShape history_prior(BetaShape base, std::int64_t nonconforming, std::int64_t inspected) {
    if (!(base.a > 0.0 && base.b > 0.0 && std::isfinite(base.a) && std::isfinite(base.b)) ||
        nonconforming < 0 || nonconforming > inspected)
        return BetaShape{NaN, NaN};
    return BetaShape{base.a + static_cast<double>(nonconforming),
                     base.b + static_cast<double>(inspected - nonconforming)};
}

bool impartial_prior_exists(double median, double mode) {
    if (!(median > 0.0 && median < 1.0 && mode >= 0.0 && mode < 1.0)) return false;
    return (mode < median && median < 0.5) || (0.5 < median && median < mode);
}

ImpartialPrior impartial_prior(double median, double mode) {
    ImpartialPrior prior;
    if (!impartial_prior_exists(median, mode)) {
        prior.status = SearchStatus::no_such_prior;
        prior.shape = BetaShape{NaN, NaN};
        return prior;
    }
    if (mode == 0.0) {
        prior.shape = BetaShape{1.0, -std::log(2.0) / std::log1p(-median)};
        return prior;
    }
    // The median's distance from q, of one sign below the root and the
    // other above it.
    const auto f = [&](double k) {
        return boost::math::ibeta(1.0 + mode * k, 1.0 + (1.0 - mode) * k, median, policy()) - 0.5;
    };
    double low = 0.0;
    double f_low = median - 0.5;  // the uniform's cdf at q
    double high = 1.0;
    double f_high = f(high);
    while ((f_high < 0.0) == (f_low < 0.0) && f_high != 0.0 && high < MAX_CONCENTRATION) {
        low = high;
        f_low = f_high;
        high *= 2.0;
        f_high = f(high);
    }
    if ((f_high < 0.0) == (f_low < 0.0) && f_high != 0.0) {
        prior.status = SearchStatus::no_such_prior;
        prior.shape = BetaShape{NaN, NaN};
        return prior;
    }
    double k = high;
    if (f_high != 0.0) {
        std::uintmax_t iterations = 400;
        const auto bracket = boost::math::tools::toms748_solve(
            f, low, high, f_low, f_high,
            boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations,
            policy());
        k = std::fabs(f(bracket.first)) <= std::fabs(f(bracket.second)) ? bracket.first : bracket.second;
    }
    prior.shape = BetaShape{1.0 + mode * k, 1.0 + (1.0 - mode) * k};
    return prior;
}

}  // namespace varnoke::exact
