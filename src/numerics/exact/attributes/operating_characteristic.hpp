// The operating characteristic of a sampling plan of any number of stages,
// exact for every model: the decision probabilities of every stage from the
// joint distribution of the counts, stage by stage.
//
// Synopsis
//   operating_point(plan, kind, quality)        binomial or Poisson
//   operating_point_in_lot(plan, lot, D)        a lot of N holding D (hypergeometric)
//   operating_point(plan, model, quality)       either, the quality standing for D in a lot
//   defectives_in_lot(p, lot)                   the D a fraction stands for
//   oc_work(plan, model)                        a bound on the work and memory of one evaluation
//
// Method
//   The distribution of the cumulative count among the outcomes still
//   undecided is carried from stage to stage; acceptance and rejection are
//   summed from their own tails; the ASN is sum_i n_i P(stage i is reached),
//   without curtailment. A single stage reduces to Boost's cdf and its
//   complement, bit for bit (the recursion is written out in
//   operating_characteristic.cpp).
//
// Reference
//   The stage-by-stage recursion of multiple sampling, e.g. D. C.
//   Montgomery, Introduction to Statistical Quality Control, ch. 15 (double
//   sampling), and I. W. Burr's tabulation of multiple plans.
//
// Accuracy
//   Single binomial and Poisson plans equal Boost's cdf and its complement;
//   double to four-stage plans agree with a long-double enumeration of every
//   outcome within 2e-15 (held to 1e-12), for the acceptance and rejection
//   probabilities, E[count ; accepted] and the ASN alike; the work of every
//   evaluation stays within oc_work.
//   Measured by: ctest --preset default -R
//   'SinglePlanOc|MultiplePlanOc|OperatingPoint|OcWork|DefectivesInLot'
//   (tests/numerics/exact/attributes/operating_characteristic_test.cpp).
//
// Outside the domain
//   A plan that breaks a rule of broken_plan_rule, a quality outside its
//   range, or a lot that does not hold the plan give NaN probabilities.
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

// What one evaluation of the OC costs: counted while it is done
// (OperatingPoint::work), or bounded before it starts (oc_work). Counts are
// held in doubles so that the bounds of the largest plans cannot overflow.
struct OcWork {
    double tail_probabilities = 0.0;   // cdf, complement and partial-mean calls of the stage counts
    double point_probabilities = 0.0;  // pdf calls of the stage counts
    double products = 0.0;             // terms of the convolutions from stage to stage
    double values_held = 0.0;          // the most probabilities held at once, 8 bytes each
    // All of it in work units: about a microsecond each on the machine
    // measured (oc_work explains the weights).
    double units = 0.0;
};

struct OperatingPoint {
    double pa = 0.0;  // probability of acceptance, the sum of stages[i].accept
    // Probability of rejection, the sum of stages[i].reject, summed on its own
    // so that it keeps its digits where pa is close to 1.
    double pr = 0.0;
    double asn = 0.0;  // average sample number, without curtailment
    std::vector<StageDecision> stages;
    OcWork work;  // what this evaluation did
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

// An upper bound of the work and memory of one evaluation of the plan's OC
// under the model, at any quality: what a caller weighs before it starts.
// The undecided band after stage i holds the cumulative counts ac_i + 1 ...
// re_i - 1, binomial and in a lot only those the samples so far can reach
// (a stage's count is at most its sample). With W_i counts coming into stage
// i and B_i going out, the stage makes 3 W_i tail calls; binomial and Poisson
// (one count for every d) at most W_i + B_i - 1 point probabilities and
// W_i min(B_i, n_i + 1) products (Poisson W_i B_i); in a lot (a count for
// each d) W_i min(B_i, n_i + 1) point probabilities and as many products. The
// values held are the largest W_i + B_i, with the point probabilities of the
// stage (binomial, Poisson): never more than twice the units. Units: a point
// probability costs 1 (3 in a lot: three binomial probabilities); a tail
// call 1 + sqrt(re_i + 1) / 32 (in a lot 3 + sqrt(re_i + 1) / 8), since
// Boost's tails and the lot's sums take longer where the count spreads wider
// near its argument, a standard deviation of at most about sqrt(re_i); 512
// products cost 1. A unit took 0.2 to 0.6 microseconds on the machine
// measured (bench/work_limit_bench.cpp); the bound holds for every plan,
// model and quality tested (tests/numerics/exact/attributes/operating_characteristic_test.cpp).
OcWork oc_work(const SamplingPlan& plan, const Model& model);

// The whole number of nonconforming units D that a fraction p stands for in a
// lot of `lot` units: p * lot rounded to the nearest whole number.
std::int64_t defectives_in_lot(double p, std::int64_t lot);

}  // namespace varnoke::exact
