// The exact AQL, IQL and UQL of a plan under a model, in percent, from the
// numerics' roots of the exact OC: where it reaches acceptance_yield, 0.5 and
// 1 - rejection_yield (the two yields differ when the producer's and the
// consumer's risks do). In a lot,
// where the OC moves in steps of one nonconforming unit, the AQL is the
// largest D/N with Pa >= acceptance_yield, the IQL the smallest D/N with
// Pa <= 0.5 and the UQL the smallest D/N with Pa <= 1 - rejection_yield.
#pragma once

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

struct QualityLevels {
    double aql = 0.0;
    double iql = 0.0;
    double uql = 0.0;
};

QualityLevels plan_levels(const exact::SamplingPlan& plan, const exact::Model& model, double acceptance_yield,
                          double rejection_yield);

}  // namespace varnoke::plan
