// A single-stage plan and its three quality levels, as the companion command
// handles them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "plan/numerics_messages.hpp"

namespace varnoke::plan {

// The largest sample size the companion command evaluates or searches.
constexpr std::int32_t MAX_SAMPLE_SIZE = 100000;

struct Plan {
    std::int32_t n = 0;   // sample size, 1 ... MAX_SAMPLE_SIZE
    std::int32_t ac = 0;  // accept number, 0 ... n - 1
};

// The levels in percent nonconforming: where the plan accepts with probability
// acceptance_yield (AQL), with probability 0.5 (IQL), and where it rejects
// with probability rejection_yield (UQL).
struct QualityLevels {
    double aql = 0.0;
    double iql = 0.0;
    double uql = 0.0;
};

// The levels by the same routines, and so to the same bits, as the evaluation
// of the main program; with a single yield fraction, pass it twice. What the
// incomplete beta function reports on the way is passed on by `messages`,
// level by level.
QualityLevels quality_levels(Plan plan, double acceptance_yield, double rejection_yield,
                             NumericsMessages& messages);

// "n=50, ac=2": how a plan is named in tables, legends and messages.
std::string plan_name(Plan plan);

}  // namespace varnoke::plan
