// The sequential commands without their command line: Wald's plan of a
// checked request, its table of acceptance and rejection numbers by n (in
// runs of equal numbers), the exact figures of the truncated plan beside
// Wald's approximate ones at both points and at any quality, the levels of
// the truncated plan, and the sample path with its decision.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "numerics/exact/sequential/sequential_plan.hpp"
#include "numerics/exact/sequential/wald_approximation.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/quality_rows.hpp"
#include "plan/requests/sequential_request.hpp"

namespace varnoke::plan {

// The truncated plan and Wald's approximation at one quality.
struct SequentialValues {
    double percent = 0.0;
    double pa = 0.0, asn = 0.0;            // exact, truncated
    double wald_pa = 0.0, wald_asn = 0.0;  // Wald's, untruncated
    double more_than = 0.0;                // P(N > m), NaN without m
};

SequentialValues sequential_values(const SequentialRequest& request, double percent);

// n from ... to with the same numbers (NO_NUMBER: none).
struct NumberRun {
    std::int64_t from = 0, to = 0;
    std::int64_t accept = exact::NO_NUMBER, reject = exact::NO_NUMBER;
};

struct SequentialPath {
    std::vector<bool> items;
    exact::PathOutcome outcome;
};

struct SequentialResult {
    std::int64_t first_acceptance = 0, first_rejection = 0;
    exact::WaldPoint wald_largest;  // Wald's largest ASN and where
    SequentialValues at_aql, at_uql;
    PercentLevels levels;  // of the truncated plan: Pa = 1 - alpha, 0.5, beta
    std::vector<NumberRun> runs;
    PercentAxis axis;
    std::optional<SequentialPath> path;
};

SequentialResult compute_sequential(const SequentialRequest& request);

// The rows of the curve's table (levels named AQL, IQL, UQL).
void for_each_sequential_row(const SequentialRequest& request, const SequentialResult& result,
                             const std::function<void(const QualityRow&)>& visit);

// The items of a path simulated at `percent` with `seed`: as many as the
// plan needs to decide (at most its truncation), each nonconforming with
// that probability, from the 64-bit Mersenne twister.
std::vector<bool> simulated_path(const exact::SequentialPlan& plan, double percent, std::uint64_t seed);

}  // namespace varnoke::plan
