// A plan as the dialogue takes it from the answers: each answer brought into
// range, and the defaults that its questions showed.
#pragma once

#include <cstdint>
#include <optional>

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

// A plan's answers as converted from their lines, for a run that reads the
// lines ahead: each is absent when its line was empty or held no number.
struct ConvertedAnswers {
    std::optional<std::int32_t> n;
    std::optional<std::int32_t> ac;
    std::optional<double> yield_fraction;
};

// Converts the answer lines (C strings) of the first `answered` of a plan's
// three questions, as the dialogue converts each answer it reads.
ConvertedAnswers convert_plan_answers(const char* const (&lines)[3], int answered);

// Takes the first `answered` of the answers into `plan`, which holds the
// defaults (the plan before), bringing each into range as the dialogue does
// after each answer; returns whether the yield fraction was below its range.
bool take_plan_answers(fixed_effort::PlanAtYield& plan, const ConvertedAnswers& answers, int answered);

}  // namespace varnoke::dialogue
