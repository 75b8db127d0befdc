// The curve command without its command line: the levels of every plan of a
// checked request, the AOQL of each under rectifying inspection, the percent
// axis, and the rows of the OC table. Rows are visited one at a time, so that
// memory does not depend on the table's length.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plan/commands/evaluation.hpp"
#include "plan/commands/notes.hpp"
#include "plan/commands/rectifying.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/requests/curve_request.hpp"

namespace varnoke::plan {

struct PlanLevels {
    PercentLevels exact;
    std::optional<PercentLevels> varnoke;  // single binomial plans within varnoke's counts
    std::optional<PlanAoql> aoql;          // with the lot size of rectifying inspection
};

struct CurveResult {
    std::vector<PlanLevels> plans;  // in the request's order
    PercentAxis axis;               // from 0 to a little past the largest UQL
    NumericsNotes notes;            // what varnoke's numerics said on the way
};

CurveResult compute_curve(const CurveRequest& request);

struct CurveRow {
    double percent = 0.0;
    std::string level;  // "UQL of n=50, ac=2" on a level row, else empty
};

// The rows of the table in order: with --at the listed percents as given;
// otherwise a grid of four rows per tick of the axis, with one row at each
// level of each plan after the grid rows of lower or equal percent.
void for_each_row(const CurveRequest& request, const CurveResult& result,
                  const std::function<void(const CurveRow&)>& visit);

}  // namespace varnoke::plan
