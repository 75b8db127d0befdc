// The operating characteristic of a sampling plan of any number of stages,
// exact for every model: the decision probabilities of every stage from the
// joint distribution of the counts, stage by stage.
#pragma once

#include <cstdint>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

struct StageDecision {
    double accept = 0.0;  // P(the lot is accepted at this stage)
    double reject = 0.0;  // P(the lot is rejected at this stage)
    // E[cumulative nonconforming units found ; accepted at this stage]: what
    // rectifying inspection needs for the units left in an accepted lot.
    double found_when_accepted = 0.0;
};

struct OperatingPoint {
    double pa = 0.0;  // probability of acceptance, the sum of stages[i].accept
    // Probability of rejection, the sum of stages[i].reject, summed on its own
    // so that it keeps its digits where pa is close to 1.
    double pr = 0.0;
    double asn = 0.0;  // average sample number, without curtailment
    std::vector<StageDecision> stages;
};

// At a quality `quality`: the fraction nonconforming p in [0, 1] (binomial),
// the mean nonconformities per unit (Poisson: the count in a sample of n is
// Poisson(n * quality)). Not for the hypergeometric model. For a plan that
// breaks no rule of broken_plan_rule; a quality outside its range gives NaN
// probabilities.
OperatingPoint operating_point(const SamplingPlan& plan, ModelKind kind, double quality);

// A lot of `lot` units of which `defectives` are nonconforming, sampled
// without replacement (hypergeometric). 0 <= defectives <= lot and the
// total sample size at most lot, lot at most MAX_LOT (domain.hpp); other
// arguments give NaN probabilities.
OperatingPoint operating_point_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives);

// The OC at a quality under any model: binomial or Poisson at `quality`, or,
// in a lot (model.lot), at the whole number of nonconforming units
// D = defectives_in_lot(quality, model.lot) that the quality stands for.
OperatingPoint operating_point(const SamplingPlan& plan, const Model& model, double quality);

// The whole number of nonconforming units D that a fraction p stands for in a
// lot of `lot` units: p * lot rounded to the nearest whole number.
std::int64_t defectives_in_lot(double p, std::int64_t lot);

}  // namespace varnoke::exact
