#include "numerics/exact/variables/variables_oc.hpp"

#include "numerics/exact/domain.hpp"
#include "numerics/exact/variables/k_method.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"

namespace varnoke::exact {

VariablesOc two_limit_oc(const VariablesPlan& plan, double upper_share) {
    return two_limit_oc(plan, single_m_rule(maximum_fraction(plan)), upper_share);
}

VariablesOc two_limit_oc(const VariablesPlan& plan, const TwoLimitRule& rule, double upper_share) {
    return VariablesOc{plan, true, rule, upper_share};
}

double acceptance_probability(const VariablesOc& oc, double p) {
    if (!oc.two_limits) return one_limit_pa(oc.plan, p);
    if (!is_fraction(oc.upper_share) || !is_fraction(p)) return NaN;
    const double above = oc.upper_share * p;
    return two_limit_pa(oc.plan.n, oc.plan.sigma, oc.rule, p - above, above);
}

}  // namespace varnoke::exact
