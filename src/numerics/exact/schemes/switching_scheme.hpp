// The operating characteristic of a sampling scheme: the switching rules of
// MIL-STD-105E (paragraph 4.9; the same rules in ANSI/ASQ Z1.4) between
// normal and tightened inspection, for a process of constant quality.
//
// Synopsis:
//   scheme_point(normal, tightened, rules)   the chain at one quality, from
//                                            each inspection's lot decision
//   scheme_operating_point(plans, kind, q)   the same for two attribute plans
//   scheme_quality_accepted_with(...)        the quality where the scheme
//   scheme_level_roots(...)                  accepts a given share of lots
//
// The rules: normal inspection switches to tightened when 2 of `window` (5)
// or fewer consecutive lots are rejected; tightened switches back to normal
// when `accepted_to_return` (5) consecutive lots are accepted; inspection is
// discontinued when `discontinue_after` (10) consecutive lots have been
// inspected on tightened inspection without the switch back. Reduced
// inspection is not in this chain (its entry by the letter of the rules
// needs the limit numbers of the standard's Table VIII); the scheme with
// reduced inspection, without them, is described further below.
//
// States: on normal inspection, "clean" (no rejection among the lots that
// count) and r_k, k = 0 ... window - 2: the last lot rejected k lots ago
// with no rejection since (a second rejection there switches to tightened;
// window - 1 acceptances after it make the state clean again); on tightened
// inspection, t_j, j = 0 ... accepted_to_return - 1: j consecutive lots
// accepted. A switch starts the new inspection afresh (normal at clean,
// tightened at t_0). With the standard's numbers: 5 + 5 = 10 states. Each
// lot is accepted with the probability of the plan in force, independently
// of the others (constant quality p; binomial or Poisson counts).
//
// Method. The long-run quantities are those of the chain that runs on as if
// inspection were never discontinued, as in the literature on the scheme's
// performance (E. G. Schilling and J. H. Sheesley, "The performance of
// MIL-STD-105D under the switching rules", Journal of Quality Technology 10
// (1978)): its stationary distribution pi, found by the GTH elimination
// (W. K. Grassmann, M. I. Taksar and D. P. Heyman, Operations Research 33
// (1985) 1107-1116), which adds and multiplies probabilities and never
// subtracts, so that a state visited with probability 1e-30 keeps its
// digits. The long-run fraction of lots accepted is sum pi(s) Pa(s), the
// ASN per lot sum pi(s) ASN(s), the fractions of lots on each inspection the
// sums of pi over its states. The expected number of lots from the start
// (normal, clean) until discontinuation comes from the cycles normal period
// + tightened spell, which repeat independently until a spell ends in
// discontinuation (Wald's identity): E = (L_N + L_T) / P_D, with L_N the
// expected lots of a normal period, 1/q + 1/(q (1 - p^(window - 1))) (q the
// probability that normal inspection rejects a lot, p = 1 - q; the power
// from log1p so that a small q keeps its digits), and L_T and P_D the
// expected lots of a spell and the probability that it ends in
// discontinuation, summed exactly over the spell's at most
// discontinue_after lots.
//
// Accuracy (tests/numerics/exact/schemes/switching_scheme_test.cpp): with
// single plans the long-run Pa, rejection fraction, fractions on normal and
// tightened inspection and ASN agree with the formula of the cycle lengths
// (renewal-reward, in long double) within 1e-12 (relatively for Pa and ASN),
// and the fraction on tightened inspection and the rejection fraction keep
// 1e-11 relatively where they are 1e-20 and below; with multiple plans they
// agree with the 2^36-th power of the transition matrix of the rules'
// wording (the last four decisions on normal inspection) in long double
// within 1e-12 (ASN 1e-10), and with a simulation of the rules lot by lot
// within 4.5 standard errors. The lots until discontinuation agree with the
// absorbing chain of 81 states solved by Gaussian elimination in long double
// within 1e-11 relatively.
//
// The scheme with reduced inspection (scheme_with_reduced_*). Its entry
// rule is taken without the limit numbers of Table VIII, as ANSI/ASQC
// Z1.4-1993 paragraph 8.5 allows when supplier and customer agree ("This
// action will have little effect on the operating properties of the
// scheme"), with steady production and reduced inspection desired taken as
// given: normal inspection switches to reduced when the preceding
// `accepted_to_reduce` (10) lots have all been on normal inspection and
// accepted; reduced inspection switches back to normal when a lot is
// rejected, or when a lot is accepted although its count lies between the
// reduced plan's Ac and Re at the last stage ("accepted, but normal
// inspection reinstated"). The two normal-inspection rules need jointly the
// run m of lots accepted since normal inspection began or since its last
// rejection, and whether that rejection is still among the last window - 1
// lots; a rejection lies there exactly when m < window - 1 and the run began
// at a rejection. So the normal states are
//   c_m, m = 0 ... accepted_to_reduce - 1: m lots accepted in a row and no
//       rejection since normal inspection began among the lots that count
//       (for m >= window - 1 whatever came before the run);
//   r_k, k = 0 ... window - 2: the last rejection k lots ago (run m = k);
// then t_j as above and one reduced state: with the standard's numbers
// 10 + 4 + 5 + 1 = 20 states, in that order. A switch starts the new
// inspection afresh: back from tightened or from reduced at c_0 (a lot
// rejected on reduced inspection is not counted in the 2-of-5 rule, which
// counts lots on normal inspection). The step of reduced inspection has three
// outcomes (ReducedStep); the lot's acceptance is stay + reinstate. The
// stationary distribution is that of the one closed class reached from c_0
// (found by reachability over the nonzero transitions; more than one is
// outside the domain), by the same GTH elimination in an order where each
// state has a transition to one before it (by distance to the first state,
// which is the likeliest: a first pass finds it). The long-run quantities
// as above;
// the lots until discontinuation are not computed for this scheme.
//
// Accuracy (tests/numerics/exact/schemes/scheme_with_reduced_test.cpp):
// against a 2^40-th power of the transition matrix built from the rules'
// wording (the decisions of the last ten lots on normal inspection as the
// state, the reduced plan's outcomes enumerated from Boost's binomial) in
// long double within 1e-12 (ASN 1e-10), single and double plans with and
// without the gap; against a simulation of the rules lot by lot with
// multiple plans within 4.5 standard errors; at no nonconforming unit all
// lots on reduced inspection, exactly; at a tiny quality normal / reduced =
// 10 b (1 + O(q)) (b the reduced plan's probability of not keeping reduced
// inspection, q the normal plan's of rejecting); at a poor quality (Pa of
// tightened 7e-78) Pa within 1e-12 relatively of tightened inspection's,
// the elimination then started from the likeliest state so that no ratio
// overflows.
//
// Outside the domain (probabilities outside [0, 1], accept + reject not 1
// within 1e-9, a negative or infinite ASN, a rule count below its least
// value) every field is NaN. A quantity without an end (no lot is ever
// rejected on normal inspection, or a spell never ends in discontinuation)
// is infinity.
#pragma once

#include <functional>
#include <vector>

#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

// What one inspection does to a lot: the probabilities that the lot is
// accepted and rejected (each from its own tail, so that the smaller keeps
// its digits) and the average sample number.
struct SchemeStep {
    double accept = 0.0;
    double reject = 0.0;
    double asn = 0.0;
};

struct SwitchingRules {
    int window = 5;              // 2 rejected of `window` or fewer lots: to tightened (>= 2)
    int accepted_to_return = 5;  // consecutive accepted lots on tightened: back to normal (>= 1)
    int discontinue_after = 10;  // consecutive lots on tightened: discontinued (>= 1)
    // Consecutive lots accepted on normal inspection: to reduced (>= 1);
    // only the scheme with reduced inspection reads it.
    int accepted_to_reduce = 10;
};

struct SchemePoint {
    double pa = 0.0;         // long-run fraction of lots accepted
    double pr = 0.0;         // long-run fraction rejected, summed on its own
    double normal = 0.0;     // long-run fraction of lots on normal inspection
    double tightened = 0.0;  // ... on tightened inspection
    double asn = 0.0;        // long-run average sample number per lot
    // Expected number of lots inspected from the start on normal inspection
    // until inspection is discontinued (the lot that discontinues counted).
    double lots_until_discontinued = 0.0;
};

// The number of states of the chain under `rules`, and their order in
// scheme_state_probabilities: clean, r_0 ... r_(window-2), t_0 ... t_(R-1).
int scheme_state_count(const SwitchingRules& rules);
bool scheme_state_is_normal(const SwitchingRules& rules, int state);

// The stationary probabilities of the states (empty outside the domain).
std::vector<double> scheme_state_probabilities(const SchemeStep& normal, const SchemeStep& tightened,
                                               const SwitchingRules& rules = {});

SchemePoint scheme_point(const SchemeStep& normal, const SchemeStep& tightened,
                         const SwitchingRules& rules = {});

// The step of a plan at a quality (binomial or Poisson, as operating_point).
SchemeStep scheme_step(const SamplingPlan& plan, ModelKind kind, double quality);

struct SchemePlans {
    SamplingPlan normal;
    SamplingPlan tightened;
};

// The scheme at a quality: a fraction nonconforming in [0, 1] (binomial) or
// the nonconformities per unit (Poisson). Not for the hypergeometric model
// (a constant process quality is binomial in the lot's sample): NaN.
SchemePoint scheme_operating_point(const SchemePlans& plans, ModelKind kind, double quality,
                                   const SwitchingRules& rules = {});

// The quality at which `pa_at`, the scheme's long-run fraction of lots
// accepted as a function of the quality, equals `target` (0 < target < 1):
// in [0, 1] when `fraction`, else in [0, infinity) from `first_upper` on by
// doubling. Pa falls as the quality worsens (each plan's does, and the
// chain spends more of its lots on the stricter inspection); the root is
// bracketed and found by TOMS 748 to neighbouring doubles, as level_roots
// does for one plan.
LevelRoot scheme_quality_accepted_with(const std::function<double(double)>& pa_at, bool fraction,
                                       double first_upper, double target);

LevelRoot scheme_quality_accepted_with(const SchemePlans& plans, ModelKind kind, double target,
                                       const SwitchingRules& rules = {});

// The scheme's AQL (Pa = acceptance_yield), IQL (0.5) and UQL (Pa = 1 -
// rejection_yield).
LevelRoots scheme_level_roots(const SchemePlans& plans, ModelKind kind, double acceptance_yield,
                              double rejection_yield, const SwitchingRules& rules = {});

// What reduced inspection does to a lot: accepted with reduced inspection
// kept (the count at most the last Ac), accepted with normal inspection
// reinstated (the count between the last Ac and Re), rejected; the three
// sum to 1. The ASN is that of the plan as printed.
struct ReducedStep {
    double stay = 0.0;
    double reinstate = 0.0;
    double reject = 0.0;
    double asn = 0.0;
};

struct SchemeWithReducedPoint {
    double pa = 0.0;         // long-run fraction of lots accepted
    double pr = 0.0;         // long-run fraction rejected, summed on its own
    double normal = 0.0;     // long-run fraction of lots on normal inspection
    double tightened = 0.0;  // ... on tightened inspection
    double reduced = 0.0;    // ... on reduced inspection
    double asn = 0.0;        // long-run average sample number per lot
};

enum class SchemeInspection { normal, tightened, reduced };

// The states of the scheme with reduced inspection, in the order of
// scheme_with_reduced_state_probabilities: c_0 ... c_(T-1), r_0 ...
// r_(window-2), t_0 ... t_(R-1), reduced (T = accepted_to_reduce, R =
// accepted_to_return).
int scheme_with_reduced_state_count(const SwitchingRules& rules);
SchemeInspection scheme_with_reduced_inspection(const SwitchingRules& rules, int state);

// The stationary probabilities of the states (empty outside the domain).
std::vector<double> scheme_with_reduced_state_probabilities(const SchemeStep& normal,
                                                            const SchemeStep& tightened,
                                                            const ReducedStep& reduced,
                                                            const SwitchingRules& rules = {});

SchemeWithReducedPoint scheme_with_reduced_point(const SchemeStep& normal, const SchemeStep& tightened,
                                                 const ReducedStep& reduced,
                                                 const SwitchingRules& rules = {});

// The step of a reduced plan as the tables print it (the last stage's Re may
// exceed Ac + 1) at a quality, binomial or Poisson: stay from the plan that
// rejects from the last Ac + 1 on, reject from the plan that accepts up to
// the last Re - 1, reinstate their difference taken where it cancels least
// (the smaller of the two probabilities it lies under).
ReducedStep reduced_step(const SamplingPlan& plan, ModelKind kind, double quality);

struct SchemePlansWithReduced {
    SamplingPlan normal;
    SamplingPlan tightened;
    SamplingPlan reduced;  // as printed, with its gap
};

SchemeWithReducedPoint scheme_with_reduced_operating_point(const SchemePlansWithReduced& plans,
                                                           ModelKind kind, double quality,
                                                           const SwitchingRules& rules = {});

// The levels of the scheme with reduced inspection, as scheme_level_roots.
LevelRoots scheme_with_reduced_level_roots(const SchemePlansWithReduced& plans, ModelKind kind,
                                           double acceptance_yield, double rejection_yield,
                                           const SwitchingRules& rules = {});

}  // namespace varnoke::exact
