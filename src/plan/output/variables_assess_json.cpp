#include "plan/output/variables_assess_json.hpp"

#include "plan/output/variables_json_shapes.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json judged_json(const VariablesPlanEntry& plan, const RiskPoints& risks,
                                   const VariablesJudgement& j) {
    nlohmann::ordered_json entry = variables_plan_json(plan, j.levels, j.msd_over_range);
    entry["points"] = nlohmann::ordered_json::array({{{"percent", risks.aql_percent}, {"pa", j.pa_at_aql}},
                                                     {{"percent", risks.uql_percent}, {"pa", j.pa_at_uql}}});
    return entry;
}

}  // namespace

nlohmann::ordered_json variables_assess_document(const VariablesAssessRequest& request,
                                                 const VariablesJudgement& judgement) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_variables_setting_json(document, request.setting);
    add_variables_risk_json(document, request.risks);
    document["plans"] = nlohmann::ordered_json::array({judged_json(request.plan, request.risks, judgement)});
    document["pa_at_aql"] = judgement.pa_at_aql;
    document["pa_at_uql"] = judgement.pa_at_uql;
    document["meets"] = {{"aql", judgement.meets_aql}, {"uql", judgement.meets_uql}};
    return document;
}

nlohmann::ordered_json variables_design_document(const VariablesDesignRequest& request,
                                                 const VariablesDesignResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_variables_setting_json(document, request.setting);
    add_variables_risk_json(document, request.risks);
    if (!result.plan) {
        document["plans"] = nlohmann::ordered_json::array();
        document["refusal"] = exact::search_refusal(result.design.status);
    } else {
        const exact::VariablesDesign& d = result.design;
        document["plans"] =
            nlohmann::ordered_json::array({judged_json(*result.plan, request.risks, result.judgement)});
        document["n"] = d.plan.n;
        document["k"] = d.plan.k;
        document["k_range"] = {d.k_low, d.k_high};
        document["m"] = number_or_null(100.0 * d.m_low);
        document["m_range"] = {number_or_null(100.0 * d.m_low), number_or_null(100.0 * d.m_high)};
        document["pa_at_aql"] = result.judgement.pa_at_aql;
        document["pa_at_uql"] = result.judgement.pa_at_uql;
        document["meets"] = {{"aql", result.judgement.meets_aql}, {"uql", result.judgement.meets_uql}};
    }
    const exact::FormulaPlan& f = result.formula;
    nlohmann::ordered_json formula = {
        {"n", nullptr}, {"n_raw", number_or_null(f.n_raw)}, {"k", number_or_null(f.k)}};
    if (result.formula_plan) {
        formula["n"] = f.n;
        formula["m"] = number_or_null(100.0 * result.formula_plan->m);
        formula["pa_at_aql"] = result.formula_judgement->pa_at_aql;
        formula["pa_at_uql"] = result.formula_judgement->pa_at_uql;
        formula["meets"] = {{"aql", result.formula_judgement->meets_aql},
                            {"uql", result.formula_judgement->meets_uql}};
    } else {
        formula["pa_at_aql"] = nullptr;
        formula["pa_at_uql"] = nullptr;
    }
    document["formula_plan"] = std::move(formula);
    return document;
}

}  // namespace varnoke::plan
