// What rectifying inspection adds to a plan's OC when the lot size is known:
// AOQ and ATI at a quality, and the plan's AOQL with where it is reached,
// in the units of the requests (percent; Poisson: per 100 units).
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/commands/evaluation.hpp"

namespace varnoke::plan {

struct RectifyingValues {
    double aoq_percent = 0.0;  // percent nonconforming going out (Poisson: per 100 units)
    double ati = 0.0;          // units inspected per lot
};

// At an evaluation of `plan` for lots of `lot` units.
RectifyingValues rectifying_values(const exact::SamplingPlan& plan, std::int64_t lot,
                                   const Evaluation& evaluation);

struct PlanAoql {
    double percent = 0.0;
    double at_percent = 0.0;
    std::int64_t defectives = -1;  // in a lot
};
PlanAoql plan_aoql(const exact::SamplingPlan& plan, const exact::Model& model, std::int64_t lot);

}  // namespace varnoke::plan
