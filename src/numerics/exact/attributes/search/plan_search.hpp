// The smallest attribute plan that meets a producer's and a consumer's risk
// point, under any model: at the quality p1 it accepts with probability at
// least 1 - alpha, at p2 with probability at most beta.
//
// Synopsis
//   design_plan(problem)   a Design: its status (search_status.hpp), the plan and its Pa at both points
//
// Single plans (stages = 1): the smallest n, then the smallest ac.
// Double plans (stages = 2) with equal samples n2 = n1: the smallest n1, then
// the smallest ac1, then the smallest re1, then the smallest ac2 (re2 =
// ac2 + 1): the plans ordered by the numbers of their notation
// n1/ac1/re1+n2/ac2/re2 from the left. A double plan has a second stage to
// take (re1 >= ac1 + 2).
//
// With a lot of N units the points stand for D1 = p1 N and D2 = p2 N
// nonconforming units, rounded to the nearest whole number
// (defectives_in_lot), and the total sample is at most N. Under every model
// the total sample is at most the request's largest_sample, so that its
// counts stay within what the companion's commands read.
//
// Method, single plans: for a fixed ac, Pa falls as n grows (a larger sample
// holds a smaller one), so the n that meet p1 are those up to some nmax(ac)
// and the n that meet p2 those from some nmin(ac) on; both bounds grow with
// ac (Pa grows with ac). The plans with this ac are nmin..nmax. Taking ac =
// 0, 1, 2, ... the first ac with nmin <= nmax gives the answer (nmin, ac):
// every smaller ac has no plan, and every larger ac needs n >= its nmin >=
// this nmin. Each bound is found by galloping from the previous ac's bound
// and bisecting, with Boost.Math's distributions for every decision; there
// is no upper bound on n (for a lot, n <= N).
//
// Method, double plans: no plan with n1 = n2 = m can beat the most powerful
// (randomised Neyman-Pearson) test on 2m units, whose power grows with the
// sample; so the search starts at m = ceil(n*/2), n* the smallest sample on
// which that test meets both points. For each m upwards, ac1 runs from 0 to
// the largest value with P(X1 <= ac1 | p2) <= beta and re1 from ac1 + 2 to
// the largest value with P(X1 + X2 <= re1 - 1 | p2) <= beta (both necessary,
// since such outcomes are accepted); for each (ac1, re1) the only candidate
// is the smallest ac2 >= re1 - 1 that meets p1, because Pa grows with ac2.
// The stage counts' probabilities of each m are tabled once per point (the
// small counts only, at most 64 MB a point).
//
// Cost (bench/plan_search_bench.cpp): single plans in milliseconds up to
// samples of millions (1 % against 1.01 %: n = 8,518,555 in 3.5 ms); double
// plans in milliseconds for first samples of a few thousand, 0.6 s at 7,684
// (Poisson, 1 % against 1.25 %), and out of reach at some 230,000 (1 %
// against 1.05 %), where the pairs (ac1, re1) run into the millions, or
// where the first sample grows by millions of units from n*/2 to the plan.
// So the double search has a work limit, DOUBLE_PLAN_SEARCH_WORK_LIMIT (a
// few seconds), past which it refuses the request (work_limit_reached)
// rather than run for hours (bench/work_limit_bench.cpp: refused in 1 to 3 s).
//
// Accuracy
//   Decisions compare Boost's probabilities (long double inside) to the
//   risks, so a plan is refused or taken correctly unless its Pa lies within
//   about 1e-15 of 1 - alpha or beta; the plans found equal those of an
//   exhaustive search. The reported Pa are those of operating_point.
//   Measured by: ctest --preset default -R 'PlanSearch|SinglePlanSearch|DoublePlanSearch'
//   (tests/numerics/exact/attributes/search/plan_search_test.cpp).
//
// Outside the domain
//   A request outside the search's domain (points, risks, stages, lot) is
//   refused with the status that names the rule; no plan is searched.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {
// The work a double-plan search may do before it refuses the request: the
// terms of the acceptance sums it adds up (about 2 ns each on the machine
// measured), and each probability of a stage count it computes, counted as
// 500 terms (2,000 in a lot).
inline constexpr std::int64_t DOUBLE_PLAN_SEARCH_WORK_LIMIT = 3'000'000'000;

// The largest total sample a design proposes: the largest count the
// companion's commands read (plan::MAX_COUNT), so that a designed plan can
// be given to every command.
inline constexpr std::int64_t MAX_DESIGN_SAMPLE = 1'000'000'000;

struct DesignProblem {
    double p1 = 0.0;     // producer's point: fraction nonconforming (per unit for Poisson), 0 < p1 < p2 < 1
    double p2 = 0.0;     // consumer's point
    double alpha = 0.0;  // producer's risk, 0 < alpha < 0.5
    double beta = 0.0;   // consumer's risk, 0 < beta < 0.5
    Model model{};
    int stages = 1;  // 1, or 2 for the double plan with n2 = n1
    std::int64_t double_plan_work_limit = DOUBLE_PLAN_SEARCH_WORK_LIMIT;
    std::int64_t largest_sample = MAX_DESIGN_SAMPLE;  // the largest total sample, at least 1
};

struct Design {
    SearchStatus status = SearchStatus::found;
    SamplingPlan plan;
    double pa_at_p1 = 0.0;
    double pa_at_p2 = 0.0;
    std::int64_t defectives_at_p1 = -1;  // D1 and D2, for a lot only
    std::int64_t defectives_at_p2 = -1;
    std::int64_t work = 0;  // the double search's work, in the units of its limit
};

Design design_plan(const DesignProblem& request);

}  // namespace varnoke::exact
