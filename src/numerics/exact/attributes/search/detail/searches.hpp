// The two searches behind design_plan, each for a request that design_plan
// has checked: the points inside (0, 1) in increasing order, the risks
// inside (0, 0.5), a lot that tells the points apart.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/search/detail/design_points.hpp"
#include "numerics/exact/attributes/search/plan_search.hpp"

namespace varnoke::exact::detail {

Design search_single_plan(const DesignPoints& points, double alpha, double beta);
Design search_double_plan(const DesignPoints& points, double alpha, double beta, std::int64_t work_limit);

}  // namespace varnoke::exact::detail
