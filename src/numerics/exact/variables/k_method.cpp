#include "numerics/exact/variables/k_method.hpp"

#include <boost/math/distributions/non_central_t.hpp>
#include <cmath>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/detail/normal.hpp"

namespace varnoke::exact {

double one_limit_pa_at_index(const VariablesPlan& plan, double z) {
    if (!is_variables_plan(plan) || std::isnan(z)) return NaN;
    if (z == detail::INFINITE) return 1.0;
    if (z == -detail::INFINITE) return 0.0;
    const double root_n = std::sqrt(static_cast<double>(plan.n));
    if (plan.sigma == Sigma::known) return detail::lower_tail(root_n * (z - plan.k));
    const boost::math::non_central_t_distribution<double, policy> t(static_cast<double>(plan.n - 1),
                                                                    z * root_n);
    const double pa = boost::math::cdf(boost::math::complement(t, plan.k * root_n));
    // Far in the consumer's tail the complement can come out a little below
    // 0 (or as -0): the probability there is 0 to the accuracy measured.
    return pa <= 0.0 ? 0.0 : pa;
}

double one_limit_pa(const VariablesPlan& plan, double p) {
    if (!is_fraction(p)) return NaN;
    return one_limit_pa_at_index(plan, detail::upper_quantile(p));
}

}  // namespace varnoke::exact
