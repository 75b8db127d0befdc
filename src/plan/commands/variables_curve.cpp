#include "plan/commands/variables_curve.hpp"

#include <algorithm>
#include <cmath>

#include "plan/commands/variables_evaluation.hpp"

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 4;

const exact::Model BINOMIAL{exact::ModelKind::binomial, 0};

}  // namespace

VariablesCurveResult compute_variables_curve(const VariablesCurveRequest& request) {
    VariablesCurveResult result;
    double largest_uql = 0.0;
    for (const VariablesPlanEntry& plan : request.plans) {
        VariablesCurveLevels levels;
        levels.levels = variables_percent_levels(plan.oc, request.yield_fraction, request.yield_fraction);
        if (request.lot_size) levels.aoql = variables_plan_aoql(plan.oc, *request.lot_size);
        levels.msd_over_range = variables_msd_over_range(plan.oc);
        largest_uql = std::max(largest_uql, levels.levels.uql);
        result.plans.push_back(levels);
    }
    for (const NamedPlan& plan : request.attribute_plans) {
        VariablesCurveLevels levels;
        levels.levels =
            exact_percent_levels(plan.plan, BINOMIAL, request.yield_fraction, request.yield_fraction);
        if (request.lot_size) levels.aoql = plan_aoql(plan.plan, BINOMIAL, *request.lot_size);
        largest_uql = std::max(largest_uql, levels.levels.uql);
        result.attribute.push_back(levels);
    }
    // A plan that accepts nearly everything still gets an axis of some width.
    result.axis = percent_axis(std::max(largest_uql, 1e-9), 100.0);
    return result;
}

std::vector<VariablesCurveColumn> variables_curve_columns(const VariablesCurveRequest& request) {
    std::vector<VariablesCurveColumn> columns;
    for (std::size_t j = 0; j < request.plans.size(); ++j)
        columns.push_back({request.plans[j].label, false, j});
    for (std::size_t j = 0; j < request.attribute_plans.size(); ++j)
        columns.push_back({request.attribute_plans[j].label, true, j});
    return columns;
}

const VariablesCurveLevels& column_levels(const VariablesCurveResult& result,
                                          const VariablesCurveColumn& column) {
    return column.attribute ? result.attribute[column.index] : result.plans[column.index];
}

VariablesColumnPoint column_point(const VariablesCurveRequest& request, const VariablesCurveColumn& column,
                                  double percent) {
    VariablesColumnPoint point;
    if (column.attribute) {
        const exact::SamplingPlan& plan = request.attribute_plans[column.index].plan;
        const Evaluation e = evaluate(plan, BINOMIAL, percent);
        point.pa = e.point.pa;
        if (request.lot_size) point.rectifying = rectifying_values(plan, *request.lot_size, e);
        return point;
    }
    const exact::VariablesOc& oc = request.plans[column.index].oc;
    point.pa = variables_pa(oc, percent);
    if (request.lot_size)
        point.rectifying = variables_rectifying_values(oc, *request.lot_size, percent, point.pa);
    return point;
}

void for_each_variables_row(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                            const std::function<void(const VariablesCurveRow&)>& visit) {
    if (!request.at_percent.empty()) {
        for (const double p : request.at_percent)
            visit(VariablesCurveRow{p, ""});
        return;
    }
    std::vector<VariablesCurveRow> level_rows;
    for (const VariablesCurveColumn& column : variables_curve_columns(request)) {
        const PercentLevels& l = column_levels(result, column).levels;
        for (const auto& [value, name] :
             {std::pair{l.aql, "AQL of "}, {l.iql, "IQL of "}, {l.uql, "UQL of "}}) {
            if (!std::isnan(value)) level_rows.push_back({value, name + column.label});
        }
    }
    std::stable_sort(
        level_rows.begin(), level_rows.end(),
        [](const VariablesCurveRow& a, const VariablesCurveRow& b) { return a.percent < b.percent; });
    const PercentAxis& axis = result.axis;
    const int grid_rows = axis.ticks * ROWS_PER_TICK;
    const double step = axis.tick_step / ROWS_PER_TICK;
    std::size_t next_level = 0;
    for (int i = 0; i <= grid_rows; ++i) {
        const double percent = std::min(i * step, axis.max);
        while (next_level < level_rows.size() && level_rows[next_level].percent < percent)
            visit(level_rows[next_level++]);
        visit(VariablesCurveRow{percent, ""});
    }
    while (next_level < level_rows.size())
        visit(level_rows[next_level++]);
}

}  // namespace varnoke::plan
