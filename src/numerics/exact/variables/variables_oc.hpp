// The operating characteristic of a plan by variables as a whole: one limit
// (the k-method) or two (the M-method with a rule for the two estimates),
// at the fraction nonconforming p of the process, with a stated share of
// p above the upper limit when there are two.
//
// Synopsis:
//   VariablesOc{plan}                                 one limit
//   two_limit_oc(plan, upper_share)                   two limits, the plan's own M
//   two_limit_oc(plan, rule, upper_share)             two limits, a rule of its own
//   acceptance_probability(oc, p)
//
// Method: k_method.hpp (one limit) and two_limits.hpp (two limits, at
// below = (1 - share) p and above = share p; share 0.5 is the process
// centred between the limits, share 0 or 1 a process whose nonconforming
// units all lie beyond one limit).
//
// Accuracy: that of k_method.hpp and two_limits.hpp.
//
// Outside the domain (a plan that breaks is_variables_plan, two limits with
// sigma unknown and n < 3, a share outside [0, 1], p outside [0, 1]) the
// result is NaN.
#pragma once

#include "numerics/exact/variables/two_limits.hpp"
#include "numerics/exact/variables/variables_plan.hpp"

namespace varnoke::exact {

struct VariablesOc {
    VariablesPlan plan;
    bool two_limits = false;
    TwoLimitRule rule;         // two limits: when the lot is accepted
    double upper_share = 0.5;  // two limits: the share of p above U
};

VariablesOc two_limit_oc(const VariablesPlan& plan, double upper_share);
VariablesOc two_limit_oc(const VariablesPlan& plan, const TwoLimitRule& rule, double upper_share);

double acceptance_probability(const VariablesOc& oc, double p);

}  // namespace varnoke::exact
