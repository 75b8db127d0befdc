#include "plan/output/curve_json.hpp"

#include "plan/commands/curtailment.hpp"
#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json curve_document(const CurveRequest& request, const CurveResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, request.model);
    if (request.rectifying_lot) document["lot_size"] = *request.rectifying_lot;
    document["yield"] = request.yield_fraction;
    if (request.curtailed) document["curtailed"] = curtailment_name(*request.curtailed);
    nlohmann::ordered_json plans = nlohmann::ordered_json::array();
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const NamedPlan& plan = request.plans[j];
        const PlanLevels& levels = result.plans[j];
        nlohmann::ordered_json entry = {
            {"label", plan.label}, {"stages", stages_json(plan.plan)}, {"levels", levels_json(levels.exact)}};
        if (levels.varnoke) entry["varnoke_levels"] = levels_json(*levels.varnoke);
        if (levels.aoql) {
            entry["aoql"] = {{"percent", levels.aoql->percent}, {"at", levels.aoql->at_percent}};
            if (levels.aoql->defectives >= 0) entry["aoql"]["defectives"] = levels.aoql->defectives;
        }
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for_each_row(request, result, [&](const CurveRow& row) {
            const Evaluation e = evaluate(plan.plan, request.model, row.percent);
            nlohmann::ordered_json point = point_json(plan.plan, e);
            if (!row.level.empty()) point["level"] = row.level;  // as the text's table names the row
            if (request.rectifying_lot) {
                const RectifyingValues v = rectifying_values(plan.plan, *request.rectifying_lot, e);
                point["aoq"] = v.aoq_percent;
                point["ati"] = v.ati;
            }
            if (request.curtailed) {
                point["asn"] = curtailed_asn_at(plan.plan, request.model, row.percent, *request.curtailed);
                point["asn_uncurtailed"] = e.point.asn;
            }
            points.push_back(std::move(point));
        });
        entry["points"] = std::move(points);
        plans.push_back(std::move(entry));
    }
    document["plans"] = std::move(plans);
    add_notes_json(document, result.notes);
    return document;
}

}  // namespace varnoke::plan
