// A single-stage binomial sampling plan: take a sample of n units and accept
// the lot when at most ac of them are nonconforming.
#pragma once

#include <cstdint>

namespace varnoke::fixed_effort {

struct Plan {
    std::int32_t n = 0;   // sample size, at least 1
    std::int32_t ac = 0;  // accept number, 0 ... n - 1
    // The reject number: the lot is rejected at rj or more nonconforming units.
    // No overflow: ac <= n - 1.
    std::int32_t rj() const { return ac + 1; }

    friend bool operator==(const Plan&, const Plan&) = default;
};

// A plan with the yield fraction at which its AQL and UQL are wanted: what
// one block of the report is about.
struct PlanAtYield {
    Plan plan{};
    double yield_fraction = 0.0;

    friend bool operator==(const PlanAtYield&, const PlanAtYield&) = default;
};

}  // namespace varnoke::fixed_effort
