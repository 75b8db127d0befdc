// A plan as the dialogue takes it from the answers: each answer brought into
// range, and the defaults that its questions showed.
#pragma once

#include <cstdint>

#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::dialogue {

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
    fixed_effort::PlanAtYield shown{};  // the defaults in its questions: the plan before it
    fixed_effort::PlanAtYield plan{};   // its answers, in range
    bool yield_fraction_warning = false;
};

// The dialogue's rules for the answers, which the step-by-step dialogue and
// the batch run both follow.

// The defaults of the first plan's questions.
fixed_effort::PlanAtYield first_plan_defaults();

// A plan's three questions, in the order they are asked.
enum class PlanQuestion : std::uint8_t { sample_size = 0, accept_number = 1, yield_fraction = 2 };

// Takes the answer line (a C string) to `question` into `plan`, which holds
// the defaults (the plan before, and the answers to the questions before):
// an empty line or one that holds no number leaves the default; the answer
// is brought into range. True when the yield fraction was below its range.
bool take_answer(fixed_effort::PlanAtYield& plan, PlanQuestion question, const char* line);

// Whether the reply (a C string) to the additional-plans question declines
// more plans: only n or N does; an empty answer goes on.
bool declines_more_plans(const char* line);

}  // namespace varnoke::dialogue
