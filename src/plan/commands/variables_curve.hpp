// The variables curve command without its command line: the levels of
// every plan of a checked request (and of the attribute plans beside
// them), the AOQL of each under rectifying inspection, the MSD with two
// limits, the percent axis, and the rows of the OC table, visited one at a
// time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plan/commands/evaluation.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/rectifying.hpp"
#include "plan/requests/variables_curve_request.hpp"

namespace varnoke::plan {

struct VariablesCurveLevels {
    PercentLevels levels;
    std::optional<PlanAoql> aoql;          // with the lot size
    std::optional<double> msd_over_range;  // two limits
};

struct VariablesCurveResult {
    std::vector<VariablesCurveLevels> plans;      // in the request's order
    std::vector<VariablesCurveLevels> attribute;  // the attribute plans beside them
    PercentAxis axis;                             // from 0 to a little past the largest UQL
};

VariablesCurveResult compute_variables_curve(const VariablesCurveRequest& request);

// The curves of the table and the pictures: the plans by variables, then
// the attribute plans, each with its label and its style index.
struct VariablesCurveColumn {
    std::string label;
    bool attribute = false;
    std::size_t index = 0;  // among the plans of its kind
};
std::vector<VariablesCurveColumn> variables_curve_columns(const VariablesCurveRequest& request);
const VariablesCurveLevels& column_levels(const VariablesCurveResult& result,
                                          const VariablesCurveColumn& column);

struct VariablesColumnPoint {
    double pa = 0.0;
    std::optional<RectifyingValues> rectifying;  // with the lot size
};
VariablesColumnPoint column_point(const VariablesCurveRequest& request, const VariablesCurveColumn& column,
                                  double percent);

struct VariablesCurveRow {
    double percent = 0.0;
    std::string level;  // "UQL of n=44, k=1.311" on a level row, else empty
};

// The rows in order: with --at the listed percents; otherwise a grid of four
// rows per tick of the axis with a row at each level of each plan.
void for_each_variables_row(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                            const std::function<void(const VariablesCurveRow&)>& visit);

}  // namespace varnoke::plan
