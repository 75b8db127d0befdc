#include "plan/output/variables_curve_json.hpp"

#include "plan/output/json_shapes.hpp"
#include "plan/output/variables_json_shapes.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json aoql_json(const PlanAoql& aoql) {
    return {{"percent", aoql.percent}, {"at", aoql.at_percent}};
}

nlohmann::ordered_json points_json(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                                   const VariablesCurveColumn& column) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for_each_variables_row(request, result, [&](const VariablesCurveRow& row) {
        const VariablesColumnPoint p = column_point(request, column, row.percent);
        nlohmann::ordered_json point = {{"percent", row.percent}, {"pa", p.pa}};
        if (p.rectifying) {
            point["aoq"] = p.rectifying->aoq_percent;
            point["ati"] = p.rectifying->ati;
        }
        if (!row.level.empty()) point["level"] = row.level;
        points.push_back(std::move(point));
    });
    return points;
}

}  // namespace

nlohmann::ordered_json variables_curve_document(const VariablesCurveRequest& request,
                                                const VariablesCurveResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_variables_setting_json(document, request.setting);
    document["yield"] = request.yield_fraction;
    if (request.lot_size) document["lot_size"] = *request.lot_size;
    nlohmann::ordered_json plans = nlohmann::ordered_json::array();
    nlohmann::ordered_json attribute = nlohmann::ordered_json::array();
    for (const VariablesCurveColumn& column : variables_curve_columns(request)) {
        const VariablesCurveLevels& levels = column_levels(result, column);
        nlohmann::ordered_json entry;
        if (column.attribute) {
            const NamedPlan& plan = request.attribute_plans[column.index];
            entry = {{"label", plan.label},
                     {"stages", stages_json(plan.plan)},
                     {"levels", levels_json(levels.levels)}};
        } else {
            entry = variables_plan_json(request.plans[column.index], levels.levels, levels.msd_over_range);
        }
        if (levels.aoql) entry["aoql"] = aoql_json(*levels.aoql);
        entry["points"] = points_json(request, result, column);
        (column.attribute ? attribute : plans).push_back(std::move(entry));
    }
    document["plans"] = std::move(plans);
    if (!request.attribute_plans.empty()) document["attribute_plans"] = std::move(attribute);
    return document;
}

}  // namespace varnoke::plan
