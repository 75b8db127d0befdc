#include "plan/output/json_shapes.hpp"

#include "plan/output/model_text.hpp"

namespace varnoke::plan {

nlohmann::ordered_json stages_json(const exact::SamplingPlan& plan) {
    nlohmann::ordered_json stages = nlohmann::ordered_json::array();
    for (const exact::Stage& stage : plan.stages)
        stages.push_back({{"n", stage.n}, {"ac", stage.ac}, {"re", stage.re}});
    return stages;
}

nlohmann::ordered_json levels_json(const PercentLevels& levels) {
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

void add_risk_json(nlohmann::ordered_json& document, const exact::Model& model, const RiskPoints& risks) {
    add_model_json(document, model);
    document["yield"] = risks.yield ? nlohmann::ordered_json(*risks.yield) : nlohmann::ordered_json(nullptr);
    document["alpha"] = risks.alpha;
    document["beta"] = risks.beta;
    document["aql"] = risks.aql_percent;
    document["uql"] = risks.uql_percent;
}

void add_notes_json(nlohmann::ordered_json& document, const NumericsNotes& notes) {
    if (!notes.empty()) document["notes"] = notes;
}

void add_advice_json(nlohmann::ordered_json& document, const std::optional<PercentAdvice>& advice) {
    if (advice) document["warnings"] = nlohmann::ordered_json::array({advice->words});
}

void add_meets_json(nlohmann::ordered_json& document, const Judgement& judgement) {
    document["meets"] = {{"aql", judgement.meets_aql}, {"uql", judgement.meets_uql}};
}

nlohmann::ordered_json judged_plan_json(const NamedPlan& plan, const Judgement& judgement) {
    nlohmann::ordered_json entry = {
        {"label", plan.label}, {"stages", stages_json(plan.plan)}, {"levels", levels_json(judgement.levels)}};
    if (judgement.varnoke) entry["varnoke_levels"] = levels_json(*judgement.varnoke);
    entry["points"] = nlohmann::ordered_json::array(
        {point_json(plan.plan, judgement.at_aql), point_json(plan.plan, judgement.at_uql)});
    return entry;
}

nlohmann::json error_json(const RequestError& error) {
    const std::string command_line = error.parameter.empty() ? error.problem : command_line_message(error);
    // Without words of its own for the page (the server's own refusals), the
    // message names the parameter and its value before the problem.
    std::string message = error.page.message;
    if (message.empty()) {
        message = error.parameter;
        if (!error.value.empty()) message += " " + error.value;
        message = message.empty() ? error.problem : message + ": " + error.problem;
    }
    nlohmann::ordered_json body = {{"parameter", error.parameter}, {"value", error.value},
                                   {"problem", error.problem},     {"command_line", command_line},
                                   {"field", error.page_field()},  {"message", message}};
    return nlohmann::json{{"error", body}};
}

}  // namespace varnoke::plan
