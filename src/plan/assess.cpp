#include "plan/assess.hpp"

#include <algorithm>

#include "plan/curve.hpp"
#include "plan/percent_text.hpp"

namespace varnoke::plan {

Checked<AssessRequest> check_assess(const AssessInput& input) {
    try {
        AssessRequest request;
        request.plan = read_one_plan(input.plan);
        request.model = read_model(input.model, {request.plan});
        request.risks = read_risk_points(input.risks);
        return request;
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

Judgement judge(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                NumericsNotes& notes) {
    Judgement j;
    j.at_aql = evaluate(plan.plan, model, risks.aql_percent);
    j.at_uql = evaluate(plan.plan, model, risks.uql_percent);
    j.meets_aql = j.at_aql.point.pa >= 1.0 - risks.alpha;
    j.meets_uql = j.at_uql.point.pa <= risks.beta;
    j.levels = plan_levels(plan.plan, model, risks.acceptance_yield(), risks.rejection_yield());
    const std::optional<double> y = varnoke_yield(risks);
    if (y && model.kind == exact::ModelKind::binomial && plan.plan.stages.size() == 1 &&
        plan.plan.stages[0].n <= VARNOKE_MAX_COUNT) {
        j.varnoke = varnoke_levels(plan.plan.stages[0].n, plan.plan.stages[0].ac, *y, *y, notes);
    }
    return j;
}

nlohmann::ordered_json judged_plan_json(const NamedPlan& plan, const Judgement& judgement) {
    nlohmann::ordered_json entry = {
        {"label", plan.label}, {"stages", stages_json(plan.plan)}, {"levels", levels_json(judgement.levels)}};
    if (judgement.varnoke) entry["varnoke_levels"] = levels_json(*judgement.varnoke);
    entry["points"] = nlohmann::ordered_json::array(
        {point_json(plan.plan, judgement.at_aql), point_json(plan.plan, judgement.at_uql)});
    return entry;
}

void add_risk_json(nlohmann::ordered_json& document, const exact::Model& model, const RiskPoints& risks) {
    add_model_json(document, model);
    document["yield"] = risks.yield ? nlohmann::ordered_json(*risks.yield) : nlohmann::ordered_json(nullptr);
    document["alpha"] = risks.alpha;
    document["beta"] = risks.beta;
    document["aql"] = risks.aql_percent;
    document["uql"] = risks.uql_percent;
}

nlohmann::ordered_json assess_document(const AssessRequest& request, const Judgement& judgement) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, request.model, request.risks);
    document["plans"] = nlohmann::ordered_json::array({judged_plan_json(request.plan, judgement)});
    document["pa_at_aql"] = judgement.at_aql.point.pa;
    document["pa_at_uql"] = judgement.at_uql.point.pa;
    document["meets"] = {{"aql", judgement.meets_aql}, {"uql", judgement.meets_uql}};
    return document;
}

nlohmann::ordered_json assess_document(const AssessRequest& request, NumericsNotes& notes) {
    return assess_document(request, judge(request.plan, request.model, request.risks, notes));
}

namespace {

std::string point_text(const Evaluation& e) {
    std::string text = percent_text(e.percent) + " %";
    if (e.defectives) text += " (D=" + std::to_string(*e.defectives) + ")";
    return text;
}

std::string level_text(double exact, const std::optional<double>& varnoke, const exact::Model& model) {
    std::string text = percent_text(exact);
    if (model.kind == exact::ModelKind::hypergeometric) {
        text += " (D=" + std::to_string(exact::defectives_in_lot(exact / 100.0, model.lot)) + ")";
    }
    if (varnoke) {
        const std::string note = varnoke_note(exact, *varnoke);
        if (!note.empty()) text += " " + note;
    }
    return text;
}

}  // namespace

void write_judgement_text(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                          const Judgement& j, TextOutput& out) {
    const std::string at_aql = point_text(j.at_aql);
    const std::string at_uql = point_text(j.at_uql);
    const int width = static_cast<int>(std::max(at_aql.size(), at_uql.size()));
    out.print("Probability of acceptance at the producer's point %*s: %.6f (at least %.6g: %s)\n", width,
              at_aql.c_str(), j.at_aql.point.pa, 1.0 - risks.alpha, j.meets_aql ? "met" : "NOT met");
    out.print("Probability of acceptance at the consumer's point %*s: %.6f (at most %.6g: %s)\n", width,
              at_uql.c_str(), j.at_uql.point.pa, risks.beta, j.meets_uql ? "met" : "NOT met");
    if (plan.plan.stages.size() > 1) {
        out.print("Average sample number: %.3f at the producer's point, %.3f at the consumer's\n",
                  j.at_aql.point.asn, j.at_uql.point.asn);
    }
    const auto v = [&j](double QualityLevels::*level) {
        return j.varnoke ? std::optional<double>((*j.varnoke).*level) : std::nullopt;
    };
    out.print("\nExact quality levels of %s:\n", plan.label.c_str());
    out.print("  AQL (Pa = %.6g): %s\n", risks.acceptance_yield(),
              level_text(j.levels.aql, v(&QualityLevels::aql), model).c_str());
    out.print("  IQL (Pa = 0.5): %s\n", level_text(j.levels.iql, v(&QualityLevels::iql), model).c_str());
    out.print("  UQL (Pa = %.6g): %s\n", 1.0 - risks.rejection_yield(),
              level_text(j.levels.uql, v(&QualityLevels::uql), model).c_str());
}

void write_assess_text(const AssessRequest& request, const Judgement& judgement, TextOutput& out) {
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Plan %s\n", request.plan.label.c_str());
    write_judgement_text(request.plan, request.model, request.risks, judgement, out);
    out.print("\n%s\n", judgement.meets_aql && judgement.meets_uql ? "The plan meets both points."
                                                                   : "The plan does not meet both points.");
}

}  // namespace varnoke::plan
