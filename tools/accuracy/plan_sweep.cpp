#include "plan_sweep.hpp"

#include <algorithm>
#include <cmath>

namespace varnoke::accuracy {

std::vector<Plan> every_plan_up_to(std::int32_t max_n) {
    std::vector<Plan> plans;
    for (std::int32_t n = 1; n <= max_n; ++n) {
        for (std::int32_t ac = 0; ac < n; ++ac)
            plans.push_back({n, ac});
    }
    return plans;
}

namespace {

constexpr int SIZES_PER_DECADE = 40;
constexpr std::int32_t SMALL_ACCEPT_NUMBERS[] = {0,  1,  2,  3,  5,   7,   10,  15,
                                                 20, 30, 50, 70, 100, 200, 500, 1000};
constexpr double ACCEPT_FRACTIONS[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
                                       0.2,   0.3,   0.5,   0.7,  0.9,  0.95, 0.99};

std::vector<std::int32_t> geometric_sizes(std::int32_t min_n, std::int32_t max_n) {
    std::vector<std::int32_t> sizes;
    for (int k = 0;; ++k) {
        const double size =
            static_cast<double>(min_n) * std::pow(10.0, k / static_cast<double>(SIZES_PER_DECADE));
        const auto n = static_cast<std::int32_t>(std::lround(size));
        if (n >= max_n) break;
        if (sizes.empty() || n != sizes.back()) sizes.push_back(n);
    }
    sizes.push_back(max_n);
    return sizes;
}

}  // namespace

std::vector<Plan> sample_of_large_plans(std::int32_t min_n, std::int32_t max_n) {
    std::vector<Plan> plans;
    for (const std::int32_t n : geometric_sizes(min_n, max_n)) {
        std::vector<std::int32_t> accept_numbers;
        for (const std::int32_t ac : SMALL_ACCEPT_NUMBERS)
            accept_numbers.push_back(ac);
        for (const double fraction : ACCEPT_FRACTIONS) {
            accept_numbers.push_back(
                static_cast<std::int32_t>(std::lround(fraction * static_cast<double>(n))));
        }
        for (std::int32_t from_top = 1; from_top <= 3; ++from_top)
            accept_numbers.push_back(n - from_top);
        std::sort(accept_numbers.begin(), accept_numbers.end());
        accept_numbers.erase(std::unique(accept_numbers.begin(), accept_numbers.end()), accept_numbers.end());
        for (const std::int32_t ac : accept_numbers) {
            if (ac >= 0 && ac < n) plans.push_back({n, ac});
        }
    }
    return plans;
}

}  // namespace varnoke::accuracy
