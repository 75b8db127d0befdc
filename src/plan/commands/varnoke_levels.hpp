// The levels that varnoke itself prints for a single binomial plan: its
// fixed-effort search, to the same bits, and what the incomplete beta
// function said on the way, one note a message.
#pragma once

#include <cstdint>
#include <optional>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/notes.hpp"

namespace varnoke::plan {

// The sample sizes varnoke reads (32-bit counts).
constexpr std::int64_t VARNOKE_MAX_COUNT = 2147483647;

PercentLevels varnoke_levels(std::int64_t n, std::int64_t ac, double acceptance_yield, double rejection_yield,
                             NumericsNotes& notes);

// varnoke's levels of `plan` when varnoke can evaluate it (a single plan
// within its counts, the binomial model, one yield within its range), else
// nothing.
std::optional<PercentLevels> varnoke_levels_of(const exact::SamplingPlan& plan, const exact::Model& model,
                                               std::optional<double> yield, NumericsNotes& notes);

}  // namespace varnoke::plan
