// The rows of the tables of the special plans' commands: the percents of
// --at as given, or a grid of four rows per tick of the percent axis with
// a row at each named level after the grid rows of lower or equal
// percent, as curve's table has them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plan/commands/percent_axis.hpp"

namespace varnoke::plan {

struct QualityRow {
    double percent = 0.0;
    std::string level;  // "AQL", "UQL of skip-lot", ... on a level row, else empty
};

void for_each_quality_row(const std::vector<double>& at, const PercentAxis& axis,
                          std::vector<QualityRow> levels,
                          const std::function<void(const QualityRow&)>& visit);

}  // namespace varnoke::plan
