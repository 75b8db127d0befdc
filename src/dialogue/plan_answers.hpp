// A plan as the dialogue takes it from the answers: each answer brought into
// range, and the defaults that its questions showed.
#pragma once

#include <cstdint>

#include "numerics/plan.hpp"

namespace varnoke {

// The ranges make every plan one that the evaluation can take: n >= 1,
// 0 <= ac <= n - 1 and a yield fraction in [0.75, 0.99].
std::int32_t sample_size_in_range(std::int32_t n);
// Expects n >= 1.
std::int32_t accept_number_in_range(std::int32_t ac, std::int32_t n);
// Brings the yield fraction into range; true when it was below the range,
// which the dialogue warns of (a value above it is lowered silently).
bool yield_fraction_into_range(double& yield_fraction);

// A plan whose three questions were all answered.
struct AnsweredPlan {
    PlanAtYield shown{};  // the defaults in its questions: the plan before it
    PlanAtYield plan{};   // its answers, in range
    bool yield_fraction_warning = false;
};

}  // namespace varnoke
