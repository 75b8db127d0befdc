// A plan at a quality given in percent, and its levels in percent: what every
// command computes of a plan under a model.
//
// Qualities are percent nonconforming, or for the Poisson model
// nonconformities per 100 units. In a lot the percent stands for the whole
// number of nonconforming units nearest to it, D = percent * N / 100 rounded.
#pragma once

#include <cstdint>
#include <optional>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

struct Evaluation {
    double percent = 0.0;
    std::optional<std::int64_t> defectives;  // D, in a lot
    exact::OperatingPoint point;
};

Evaluation evaluate(const exact::SamplingPlan& plan, const exact::Model& model, double percent);

// The AQL, IQL and UQL in percent.
struct PercentLevels {
    double aql = 0.0;
    double iql = 0.0;
    double uql = 0.0;
};

// The exact levels (level_roots) in percent: the AQL where Pa reaches
// acceptance_yield, the IQL where it is 0.5, the UQL where it is
// 1 - rejection_yield; in a lot D / N in percent, formed as 100 D / N so
// that round values stay round.
PercentLevels exact_percent_levels(const exact::SamplingPlan& plan, const exact::Model& model,
                                   double acceptance_yield, double rejection_yield);

}  // namespace varnoke::plan
