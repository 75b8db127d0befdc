// Chain sampling, Dodge's ChSP-1: a sample of n from each lot; the lot is
// accepted with no nonconforming unit in its sample, and with one if the
// samples of the i lots before it had none; otherwise rejected. Its OC,
// AOQ and ATI under rectifying inspection, and its design for two points.
//
// Synopsis: chain_point(plan, model, quality) gives Pa with the sample's
// P(0) and P(1); chain_rectifying(plan, model, lot, quality) adds the AOQ
// and ATI for lots of `lot` units; design_chain_plan(problem) finds the
// smallest n, then the smallest i, that meet both points.
//
// Method and reference: H. F. Dodge, "Chain sampling inspection plan",
// Industrial Quality Control 11(4) (1955) 10-13; Montgomery, Introduction
// to Statistical Quality Control, ch. 15. Lots of the same quality, their
// samples independent:
//   Pa = P(0) + P(1) P(0)^i,
// with P(k) the probability of k nonconforming in a sample of n: binomial,
// Poisson (mean n times the rate), or hypergeometric in a lot of N units
// holding D nonconforming (each lot of the chain holding D). P(0)^i is
// exp(i ln P(0)) with ln P(0) = n ln(1 - p) (log1p) or -n u, so that it
// keeps its digits for long chains. Rectifying inspection (rejected lots
// inspected 100 %, nonconforming units found replaced):
//   AOQ = p Pa (N - n) / N   (binomial, Poisson),
//   AOQ = (D Pa - P(1) P(0)^i) / N   (a lot: the unit found in a lot
//         accepted with one is replaced),
//   ATI = n + (1 - Pa)(N - n).
// Design: for fixed n, Pa falls as i grows (from the plan n/1 at i = 0
// towards n/0), so the i that meet the consumer's point are those from
// some i_min on and the i that meet the producer's point those up to some
// i_max (or all); Pa falls as n grows, so n runs up from the first n whose
// P(0) at p2 is below beta until the producer's point fails even for
// i = 1. i_min and i_max come from the logarithms and are checked
// against Pa itself.
//
// Accuracy (tests/numerics/exact/chain/chain_sampling_test.cpp): against
// the closed forms in long double within 1e-14 relative, a simulation of a
// chain of lots within four standard errors, and the mistat package's and
// R's Dodge package's published ChSP-1 (1000, 20, 3) to their digits.
//
// Outside the domain (n < 1, i < 1, a quality outside its range, a lot
// that cannot hold the sample) the values are NaN; a design outside its
// domain says so in its status.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {

struct ChainPlan {
    std::int64_t n = 0;  // the sample from each lot
    std::int64_t i = 0;  // the preceding samples that must be clean, >= 1
};

struct ChainPoint {
    double pa = 0.0;
    double p0 = 0.0;               // P(no nonconforming unit in a sample): Pa of the plan n/0
    double p1 = 0.0;               // P(exactly one)
    double chain = 0.0;            // P(0)^i, the chance that the i samples before were clean
    std::int64_t defectives = -1;  // D, in a lot only
};

// At a quality: the fraction p (binomial, and the lot, where it stands for
// D = defectives_in_lot(p, N)) or the nonconformities per unit (Poisson).
ChainPoint chain_point(const ChainPlan& plan, const Model& model, double quality);

struct ChainRectifying {
    double aoq = 0.0;  // a fraction of the units (Poisson: per unit)
    double ati = 0.0;  // units per lot
};

// Lots of `lot` units (the model's own lot under the hypergeometric model).
ChainRectifying chain_rectifying(const ChainPlan& plan, const Model& model, std::int64_t lot, double quality);

struct ChainDesignProblem {
    double p1 = 0.0, alpha = 0.0;  // Pa(p1) >= 1 - alpha
    double p2 = 0.0, beta = 0.0;   // Pa(p2) <= beta
    Model model{};
    std::int64_t fixed_i = 0;  // > 0: only this i
};

struct ChainDesign {
    SearchStatus status = SearchStatus::found;
    ChainPlan plan;
    std::int64_t most_i = -1;  // the largest i that meets both points with this n; -1: no largest
    double pa_at_p1 = 0.0;
    double pa_at_p2 = 0.0;
};

ChainDesign design_chain_plan(const ChainDesignProblem& problem);

}  // namespace varnoke::exact
