// What `sequential design` and `sequential curve` are asked, as typed and
// as checked: the two risk points of Wald's design, the truncation, the
// qualities of the curve, the m of P(more than m items), and a sample path
// to draw (typed, or simulated at a quality).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/sequential/sequential_plan.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

// The most items of a typed or simulated path.
constexpr std::size_t MAX_PATH_ITEMS = 100000;
// The most probabilities the walk over (n, count) may compute for one
// quality (truncated_walk_work): about a tenth of a second.
constexpr double SEQUENTIAL_WORK_LIMIT = 1e8;

struct SequentialInput {
    bool curve = false;  // `sequential curve` (else design)
    RiskInput risks;
    std::optional<std::string> truncation;  // n0
    std::optional<std::string> at;          // curve: P,P,...
    std::optional<std::string> more_than;   // m
    std::optional<std::string> path;        // items, 1 for a nonconforming one: 0001000...
    std::optional<std::string> path_at;     // percent: a path simulated at this quality
    std::optional<std::string> seed;        // of the simulated path
};

struct SequentialRequest {
    bool curve = false;
    RiskPoints risks;
    exact::SequentialPlan plan;      // with its truncation
    bool truncation_given = false;   // else three times Wald's largest ASN
    std::vector<double> at_percent;  // curve: empty for the automatic grid
    std::optional<std::int64_t> more_than;
    std::optional<std::vector<bool>> path;  // typed
    std::optional<double> path_at_percent;  // simulated
    std::uint64_t seed = 1;
};

Checked<SequentialRequest> check_sequential(const SequentialInput& input);

}  // namespace varnoke::plan
