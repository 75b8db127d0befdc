// The fixed set of realistic plans that the benchmarks time: sample sizes from
// 2 to 2000, mostly small accept numbers, yields 0.95 and 0.99.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::bench {

inline std::vector<fixed_effort::PlanAtYield> realistic_plans() {
    constexpr std::array<std::int32_t, 16> sizes = {2,  3,   5,   8,   13,  20,  32,   50,
                                                    80, 125, 200, 315, 500, 800, 1250, 2000};
    constexpr std::array<std::int32_t, 9> accept_numbers = {0, 1, 2, 3, 5, 7, 10, 14, 21};
    std::vector<fixed_effort::PlanAtYield> plans;
    for (const double yield : {0.95, 0.99}) {
        for (const std::int32_t n : sizes) {
            for (const std::int32_t ac : accept_numbers) {
                if (ac < n) plans.push_back({{n, ac}, yield});
            }
        }
    }
    return plans;
}

}  // namespace varnoke::bench
