// The smallest single-stage plan that meets a producer's and a consumer's
// risk point: at the fraction nonconforming p1 it accepts with probability at
// least 1 - alpha, at p2 with probability at most beta.
//
// Smallest means smallest n, then smallest ac. For a fixed n the acceptance
// probability grows with ac, so the only candidate is the smallest ac that
// meets the first point, and n is feasible exactly when that ac also meets the
// second. That ac never falls as n grows (more trials, fewer acceptances), so
// one sweep over n = 1, 2, ... carries it along; every n is tried, because
// feasibility is not monotone in n. Each decision uses the forward sum of
// acceptance_probability, accurate far beyond the risks' own precision.
#pragma once

#include <cstdint>
#include <optional>


namespace varnoke::plan {

// The largest sample size this search tries.
constexpr std::int32_t MAX_SAMPLE_SIZE = 100000;

struct Plan {
    std::int32_t n = 0;
    std::int32_t ac = 0;
};

}  // namespace varnoke::plan

namespace varnoke::plan {

struct DesignRequest {
    double p1 = 0.0;     // producer's point, fraction nonconforming, 0 < p1 < p2
    double p2 = 0.0;     // consumer's point, fraction nonconforming, p2 < 1
    double alpha = 0.0;  // producer's risk, 0 < alpha < 1
    double beta = 0.0;   // consumer's risk, 0 < beta < 1
    std::int32_t max_n = MAX_SAMPLE_SIZE;
};

struct Design {
    Plan plan;
    double acceptance_at_p1 = 0.0;  // at least 1 - alpha
    double acceptance_at_p2 = 0.0;  // at most beta
};

// The plan, or nothing when no n up to request.max_n has one.
std::optional<Design> design_plan(const DesignRequest& request);

}  // namespace varnoke::plan
