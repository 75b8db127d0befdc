// The JSON document of the curve command, and the shapes of plans, levels and
// points that the other commands' documents share.
#include "plan/curve.hpp"
#include "plan/rectifying_output.hpp"

namespace varnoke::plan {

nlohmann::ordered_json stages_json(const exact::SamplingPlan& plan) {
    nlohmann::ordered_json stages = nlohmann::ordered_json::array();
    for (const exact::Stage& stage : plan.stages)
        stages.push_back({{"n", stage.n}, {"ac", stage.ac}, {"re", stage.re}});
    return stages;
}

nlohmann::ordered_json levels_json(const QualityLevels& levels) {
    return {{"aql", levels.aql}, {"iql", levels.iql}, {"uql", levels.uql}};
}

nlohmann::ordered_json point_json(const exact::SamplingPlan& plan, const Evaluation& evaluation) {
    nlohmann::ordered_json point = {{"percent", evaluation.percent}, {"pa", evaluation.point.pa}};
    if (evaluation.defectives) point["defectives"] = *evaluation.defectives;
    if (plan.stages.size() > 1) {
        point["asn"] = evaluation.point.asn;
        nlohmann::ordered_json stages = nlohmann::ordered_json::array();
        for (const exact::StageDecision& decision : evaluation.point.stages)
            stages.push_back({{"accept", decision.accept}, {"reject", decision.reject}});
        point["stages"] = stages;
    }
    return point;
}

void add_model_json(nlohmann::ordered_json& document, const exact::Model& model) {
    document["model"] = model_name(model);
    if (model.kind == exact::ModelKind::hypergeometric) document["lot"] = model.lot;
}

nlohmann::ordered_json curve_document(const CurveRequest& request, const CurveLevels& levels) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, request.model);
    if (request.rectifying_lot) document["lot_size"] = *request.rectifying_lot;
    document["yield"] = request.yield_fraction;
    nlohmann::ordered_json plans = nlohmann::ordered_json::array();
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const NamedPlan& plan = request.plans[j];
        nlohmann::ordered_json entry = {{"label", plan.label},
                                        {"stages", stages_json(plan.plan)},
                                        {"levels", levels_json(levels.plans[j].exact)}};
        if (levels.plans[j].varnoke) entry["varnoke_levels"] = levels_json(*levels.plans[j].varnoke);
        if (request.rectifying_lot) {
            const PlanAoql l = plan_aoql(plan.plan, request.model, *request.rectifying_lot);
            entry["aoql"] = {{"percent", l.percent}, {"at", l.at_percent}};
            if (l.defectives >= 0) entry["aoql"]["defectives"] = l.defectives;
        }
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for_each_row(request, levels, [&](const CurveRow& row) {
            const Evaluation e = evaluate(plan.plan, request.model, row.percent);
            nlohmann::ordered_json point = point_json(plan.plan, e);
            if (request.rectifying_lot) {
                const RectifyingValues v =
                    rectifying_values(plan.plan, request.model, *request.rectifying_lot, e);
                point["aoq"] = v.aoq_percent;
                point["ati"] = v.ati;
            }
            points.push_back(std::move(point));
        });
        entry["points"] = std::move(points);
        plans.push_back(std::move(entry));
    }
    document["plans"] = std::move(plans);
    return document;
}

nlohmann::ordered_json curve_document(const CurveRequest& request, NumericsNotes& notes) {
    return curve_document(request, curve_levels(request, notes));
}

}  // namespace varnoke::plan
