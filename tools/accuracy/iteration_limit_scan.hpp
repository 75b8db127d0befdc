// The smallest plan whose levels meet the continued fraction's iteration
// limit: every plan (n, ac), 0 <= ac < n, for n in [from, to], at the yield
// fractions 0.75, 0.90, 0.95 and 0.99, its AQL, IQL and UQL computed as the
// program computes them, on several threads; the first n (smallest) with a
// message, and within it the smallest ac.
#pragma once

#include <cstdint>
#include <optional>

#include "level.hpp"

namespace varnoke::accuracy {

struct IterationLimitHit {
    std::int32_t n = 0;
    std::int32_t ac = 0;
    double yield_fraction = 0.0;
    Level level = Level::AQL;
};

std::optional<IterationLimitHit> first_iteration_limit_hit(std::int32_t from, std::int32_t to,
                                                           unsigned threads);

}  // namespace varnoke::accuracy
