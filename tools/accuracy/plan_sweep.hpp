// The plans whose levels the accuracy report checks.
#pragma once

#include <cstdint>
#include <vector>

#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::accuracy {

using varnoke::fixed_effort::Plan;

// The yield fractions checked, as the program reads them from an answer.
inline constexpr double YIELD_FRACTIONS[] = {0.75, 0.90, 0.95, 0.99};
inline constexpr int YIELD_COUNT = 4;

// Every plan with 1 <= n <= max_n and every accept number 0 <= ac <= n - 1.
std::vector<Plan> every_plan_up_to(std::int32_t max_n);

// A fixed sample of plans with min_n <= n <= max_n: sample sizes 40 to a
// decade on a geometric grid (and max_n itself), and for each the small
// accept numbers, accept numbers at fixed fractions of n from 0.1 % to 99 %,
// and the three largest. Deterministic, sorted by n and then ac.
std::vector<Plan> sample_of_large_plans(std::int32_t min_n, std::int32_t max_n);

}  // namespace varnoke::accuracy
