// The data file of reference plan levels that the tests read: for a fixed set
// of plans, the exact AQL, IQL and UQL and the program's printed values.
#pragma once

#include <cstdio>
#include <vector>

#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::accuracy {

// The plans of the file: closed forms on both sides and on one, the plans
// of the examples and the companion's tests, the bisection fall-back of the
// oracle, and the worst cases in points and relative to the level.
std::vector<fixed_effort::PlanAtYield> reference_plans();

// Writes the file: a header line naming the generator and the precision, a
// line of column names, and one tab-separated line per plan. False when a
// level has no exact value or the writing failed.
bool write_reference_levels(std::FILE* out);

}  // namespace varnoke::accuracy
