// How plans are written on the command line and in requests.
//
// A single plan is a pair of arguments `N AC` or one argument `N/AC`; a plan
// of any number of stages is one argument of stages joined by `+`, each stage
// `n/ac/re` with cumulative acceptance and rejection numbers:
// `50/1/4+50/4/5`; a stage at which the lot cannot be accepted has the
// acceptance number `#`, as the standard's multiple tables print it:
// `13/#/4+13/1/6+...`. Counts are plain decimal. The stages must keep the
// rules that broken_plan_rule() names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

// The most plans one call evaluates: each has a line style of its own in the
// picture, and the text table stays within a wide terminal.
constexpr std::size_t MAX_PLANS = 8;

struct NamedPlan {
    exact::SamplingPlan plan;
    std::string label;  // plan_label(plan)
};

// The plans of the arguments, in order; refuses (parameter "plan") a
// malformed plan, a broken rule, no plan at all or more than MAX_PLANS.
// The rules are those of the model the plans are read for (under the
// Poisson model ac may reach the sample).
std::vector<NamedPlan> read_plans(const std::vector<std::string>& arguments,
                                  exact::ModelKind kind = exact::ModelKind::binomial);

// Exactly one plan (for the commands that judge one plan).
NamedPlan read_one_plan(const std::vector<std::string>& arguments,
                        exact::ModelKind kind = exact::ModelKind::binomial);

// "n=50, ac=2" for a single plan, "50/1/4+50/4/5" for several stages.
std::string plan_label(const exact::SamplingPlan& plan);

// The plan in the notation of several stages, whatever its stages:
// "50/2/3", "80/0/3+80/3/4"; what read_plans reads back as the same plan.
std::string plan_notation(const exact::SamplingPlan& plan);

}  // namespace varnoke::plan
