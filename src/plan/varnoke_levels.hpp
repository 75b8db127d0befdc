// The levels that varnoke itself prints for a single binomial plan: its
// fixed-effort search, to the same bits, and what the incomplete beta
// function said on the way, one message a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan/plan_levels.hpp"

namespace varnoke::plan {

// The sample sizes varnoke reads (32-bit counts).
constexpr std::int64_t VARNOKE_MAX_COUNT = 2147483647;

// Each message as "UQL of n=100000, ac=40000: <text>", repeats of the same
// text within one level counted ("(3 times)").
using NumericsNotes = std::vector<std::string>;

QualityLevels varnoke_levels(std::int64_t n, std::int64_t ac, double acceptance_yield, double rejection_yield,
                             NumericsNotes& notes);

}  // namespace varnoke::plan
