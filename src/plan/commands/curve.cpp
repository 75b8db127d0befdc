#include "plan/commands/curve.hpp"

#include <algorithm>

#include "plan/commands/varnoke_levels.hpp"

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 4;

}  // namespace

CurveResult compute_curve(const CurveRequest& request) {
    CurveResult result;
    double largest_uql = 0.0;
    for (const NamedPlan& plan : request.plans) {
        PlanLevels levels;
        levels.exact =
            exact_percent_levels(plan.plan, request.model, request.yield_fraction, request.yield_fraction);
        levels.varnoke = varnoke_levels_of(plan.plan, request.model, request.yield_fraction, result.notes);
        if (request.rectifying_lot)
            levels.aoql = plan_aoql(plan.plan, request.model, *request.rectifying_lot);
        largest_uql = std::max(largest_uql, levels.exact.uql);
        result.plans.push_back(levels);
    }
    // A plan that accepts nearly everything still gets an axis of some width.
    result.axis = percent_axis(std::max(largest_uql, 1e-9), quality_scale_limit(request.model));
    return result;
}

void for_each_row(const CurveRequest& request, const CurveResult& result,
                  const std::function<void(const CurveRow&)>& visit) {
    if (!request.at_percent.empty()) {
        for (const double p : request.at_percent)
            visit(CurveRow{p, ""});
        return;
    }
    std::vector<CurveRow> level_rows;
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const std::string& name = request.plans[j].label;
        level_rows.push_back({result.plans[j].exact.aql, "AQL of " + name});
        level_rows.push_back({result.plans[j].exact.iql, "IQL of " + name});
        level_rows.push_back({result.plans[j].exact.uql, "UQL of " + name});
    }
    std::stable_sort(level_rows.begin(), level_rows.end(),
                     [](const CurveRow& a, const CurveRow& b) { return a.percent < b.percent; });
    const PercentAxis& axis = result.axis;
    const int grid_rows = axis.ticks * ROWS_PER_TICK;
    const double step = axis.tick_step / ROWS_PER_TICK;
    std::size_t next_level = 0;
    for (int i = 0; i <= grid_rows; ++i) {
        // i * step rather than a running sum, so that the ticks fall on round values.
        const double percent = std::min(i * step, axis.max);
        while (next_level < level_rows.size() && level_rows[next_level].percent < percent) {
            visit(level_rows[next_level++]);
        }
        visit(CurveRow{percent, ""});
    }
    while (next_level < level_rows.size())
        visit(level_rows[next_level++]);
}

}  // namespace varnoke::plan
