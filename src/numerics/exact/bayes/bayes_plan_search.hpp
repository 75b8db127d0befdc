// Plans chosen for the evidence they give: for a prior Beta(a, b) on the
// fraction nonconforming, an RQL and a required Bayes factor K for p < RQL
// against p >= RQL, for each acceptance number c = 0, 1, 2, ... the smallest
// sample n at which every outcome d <= c gives a Bayes factor of at least K.
//
// Method: the posterior after d of n is Beta(a + d, b + n - d). Its
// P(p < RQL) falls as d rises and rises with n (the posteriors are ordered
// by likelihood ratio), and the prior odds are fixed, so the Bayes factor
// BF(n, d) falls with d and rises with n. So "every d <= c" is d = c, and
// the smallest n in c + 1 ... max_n with BF(n, c) >= K is found by bisection
// on n. Once no n up to max_n reaches K for some c, none does for a larger
// one: the table ends there, or at max_c. The Bayes factors are compared in
// logs (beta_regions.hpp), so K and BF may pass the largest double.
//
// Reference: the planning table of the JASP acceptance-sampling module
// (lowest n for each c at a minimum Bayes factor; its defaults AQL 5 %,
// RQL 15 %, the impartial prior, BF 30, max n 40 give c = 0: n = 19,
// BF 33.2465; c = 1: n = 30; c = 2: n = 40).
//
// Accuracy (tests/numerics/exact/bayes/bayes_plan_search_test.cpp): the same plans as
// an exhaustive search over every n for each c (five priors, n up to 800);
// the published plans; searches up to n = 10^7 end at the smallest n that
// reaches the factor. A factor within rounding of K at some n may fall on
// either side of it.
//
// Outside the domain (a prior that is not a beta, not 0 < aql < rql < 1, a
// NaN factor, max_n < 1 or max_c < 0): the status points_out_of_range and
// no plans.
#pragma once

#include <cstdint>
#include <vector>

#include "numerics/exact/bayes/beta_prior.hpp"
#include "numerics/exact/bayes/beta_regions.hpp"
#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {

struct BayesPlanProblem {
    BetaShape prior;
    double aql = 0.0;  // fractions, 0 < aql < rql < 1
    double rql = 0.0;
    double log_bayes_factor = 0.0;  // ln K
    std::int64_t max_n = 0;
    std::int64_t max_c = 0;
};

struct BayesPlan {
    std::int64_t n = 0;
    std::int64_t c = 0;
    BetaRegions posterior;  // after d = c nonconforming in n
    BayesFactors log_bayes_factors;
};

struct BayesPlanSearch {
    SearchStatus status = SearchStatus::found;  // evidence_not_reached when not even c = 0 has a plan
    BetaRegions prior;
    std::vector<BayesPlan> plans;  // c = 0, 1, ... in order
};

// The evidence of d nonconforming in n: the posterior's regions and its
// Bayes factors against the prior's regions.
BayesPlan bayes_evidence(const BayesPlanProblem& problem, const BetaRegions& prior, std::int64_t n,
                         std::int64_t d);

BayesPlanSearch bayes_plans(const BayesPlanProblem& problem);

}  // namespace varnoke::exact
