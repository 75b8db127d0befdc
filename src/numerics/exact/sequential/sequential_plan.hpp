// Wald's sequential plan for the fraction nonconforming, item by item: its
// design from two risk points, its lines, its acceptance and rejection
// numbers, the truncation that forces a decision, and the decision of one
// sequence of items.
//
// Synopsis: sequential_plan(p1, alpha, p2, beta) gives h1, h2 and s; the
// plan accepts after n items when the count of nonconforming ones is at
// most s n - h1 and rejects when it is at least s n + h2. Truncated at n0,
// it decides at n0 what the lines left open: accept when the count is below
// the midpoint of the lines, s n0 + (h2 - h1) / 2, reject otherwise.
//
// Method and reference: A. Wald, Sequential Analysis (Wiley, 1947), ch. 5;
// D. C. Montgomery, Introduction to Statistical Quality Control, ch. 15
// (item-by-item sequential sampling). With g1 = ln(p2/p1) and
// g2 = ln((1 - p1)/(1 - p2)):
//   h1 = ln((1 - alpha)/beta) / (g1 + g2),
//   h2 = ln((1 - beta)/alpha) / (g1 + g2),
//   s  = g2 / (g1 + g2).
// The acceptance number after n items is floor(s n - h1) (none while it is
// negative), the rejection number ceil(s n + h2) (none while it is above n).
// Every routine of this family reads the numbers from these two functions,
// so that the table, the walk over (n, count) and the decision of a path
// can never disagree about a count that falls on a line.
//
// Accuracy (tests/numerics/exact/sequential/sequential_plan_test.cpp): h1,
// h2 and s to a few ulps (g2 from log1p); Montgomery's and the mistat
// package's published lines and numbers are reproduced.
//
// Outside the domain (0 < p1 < p2 < 1, alpha and beta in (0, 1) with
// alpha + beta < 1) h1, h2 and s are NaN.
#pragma once

#include <cstdint>
#include <vector>

namespace varnoke::exact {

struct SequentialPlan {
    double p1 = 0.0, alpha = 0.0;  // the producer's point: Pa(p1) = 1 - alpha
    double p2 = 0.0, beta = 0.0;   // the consumer's point: Pa(p2) = beta
    double h1 = 0.0, h2 = 0.0, s = 0.0;
    std::int64_t truncation = 0;  // n0, the last item; 0 before one is chosen
};

// The numbers of a table row where none applies.
inline constexpr std::int64_t NO_NUMBER = -1;

// Whether the design is within the domain above.
bool is_sequential_design(double p1, double alpha, double p2, double beta);

// The plan without truncation (truncation 0).
SequentialPlan sequential_plan(double p1, double alpha, double p2, double beta);

// floor(s n - h1) and ceil(s n + h2), whatever their sign or size: what
// every decision compares the count with.
std::int64_t acceptance_line_floor(const SequentialPlan& plan, std::int64_t n);
std::int64_t rejection_line_ceiling(const SequentialPlan& plan, std::int64_t n);

// The numbers of the table at n >= 1: for n below the truncation, Wald's
// numbers (NO_NUMBER where no decision is possible yet); at n = n0 the
// truncation's (accept at most truncation_acceptance_number, reject from
// one more). NO_NUMBER for n < 1 or n > n0 when the plan is truncated.
std::int64_t acceptance_number(const SequentialPlan& plan, std::int64_t n);
std::int64_t rejection_number(const SequentialPlan& plan, std::int64_t n);

// The midpoint of the lines at n0, and the largest count below it (-1 when
// the midpoint is at or below 0).
double truncation_midpoint(const SequentialPlan& plan);
std::int64_t truncation_acceptance_number(const SequentialPlan& plan);

// The first n at which the untruncated plan can accept (h1 / s rounded up,
// as the floor above decides) and can reject (h2 / (1 - s) rounded up), and
// the smaller of the two: a truncation below it decides nothing by the
// lines. -1 outside the domain.
std::int64_t first_acceptance(const SequentialPlan& plan);
std::int64_t first_rejection(const SequentialPlan& plan);
std::int64_t first_decision(const SequentialPlan& plan);

enum class PathDecision { accept, reject, undecided };

struct PathOutcome {
    PathDecision decision = PathDecision::undecided;
    std::int64_t items = 0;  // the items inspected when the decision fell (all of them if undecided)
    std::int64_t count = 0;  // the nonconforming items among them
};

// The plan applied to a sequence of items (true for a nonconforming one), in
// order, up to its decision (the truncation included).
PathOutcome sequential_path_decision(const SequentialPlan& plan, const std::vector<bool>& items);

}  // namespace varnoke::exact
