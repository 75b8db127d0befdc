// A plan by variables at a quality in percent, its levels in percent, and
// what rectifying inspection adds: what every variables command computes of
// a plan. Qualities are percent nonconforming.
#pragma once

#include <cstdint>
#include <optional>

#include "numerics/exact/variables/variables_oc.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/rectifying.hpp"

namespace varnoke::plan {

// Pa at `percent`.
double variables_pa(const exact::VariablesOc& oc, double percent);

// The exact AQL (Pa = acceptance_yield), IQL and UQL (Pa = 1 - rejection_yield), percent.
PercentLevels variables_percent_levels(const exact::VariablesOc& oc, double acceptance_yield,
                                       double rejection_yield);

// AOQ (percent) and ATI for lots of `lot` units, from Pa at `percent`.
RectifyingValues variables_rectifying_values(const exact::VariablesOc& oc, std::int64_t lot, double percent,
                                             double pa);

// The AOQL and where it is reached, percent.
PlanAoql variables_plan_aoql(const exact::VariablesOc& oc, std::int64_t lot);

// With two limits, the MSD as a multiple of U - L; nothing with one limit.
std::optional<double> variables_msd_over_range(const exact::VariablesOc& oc);

}  // namespace varnoke::plan
