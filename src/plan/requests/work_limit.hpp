// The work a command may do before it answers. Each OC evaluation of a plan
// is bounded beforehand by exact::oc_work in its work units (one unit is
// about a probability of a stage count: 0.2 to 0.6 microseconds on the
// machine measured, bench/work_limit_bench.cpp); a request is refused, before
// anything is computed, when the OC evaluations it needs add up to more
// than COMMAND_WORK_LIMIT units, a few seconds. Memory is bounded with it:
// an evaluation holds at most two values (16 bytes) per unit of its work, and
// every command evaluates each plan at least LEVEL_OC_EVALUATIONS times, so
// an accepted request holds well under a megabyte for any one evaluation.
#pragma once

#include <functional>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

inline constexpr double COMMAND_WORK_LIMIT = 8e6;

// How many times a command evaluates the OC of each plan, about: each of the
// three exact levels by a root search or a bisection on D (up to 64 each).
inline constexpr double LEVEL_OC_EVALUATIONS = 3 * 64;

// Refuses (refuse_beyond_work_limit, parameter "plan") a request whose plans
// would need more than COMMAND_WORK_LIMIT units with `evaluations(plan)` OC
// evaluations of each, naming the plan that costs most and saying what the
// request would need.
void refuse_work_beyond_limit(const std::vector<NamedPlan>& plans, const exact::Model& model,
                              const std::function<double(const NamedPlan&)>& evaluations);

}  // namespace varnoke::plan
