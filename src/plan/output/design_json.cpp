#include "plan/output/design_json.hpp"

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json two_point_design_document(const TwoPointDesignRequest& request,
                                                 const TwoPointDesign& design) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, request.model, request.risks);
    document["stages"] = request.stages;
    if (!design.plan) {
        document["plans"] = nlohmann::ordered_json::array();
        document["refusal"] = exact::search_refusal(design.status);
        add_advice_json(document, request.advice);
        return document;
    }
    document["plans"] = nlohmann::ordered_json::array({judged_plan_json(*design.plan, design.judgement)});
    document["pa_at_aql"] = design.judgement.at_aql.point.pa;
    document["pa_at_uql"] = design.judgement.at_uql.point.pa;
    add_meets_json(document, design.judgement);
    add_notes_json(document, design.judgement.notes);
    add_advice_json(document, request.advice);
    return document;
}

nlohmann::ordered_json least_inspection_document(const LeastInspectionRequest& request,
                                                 const LeastInspectionResult& design) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, request.model);
    document["lot_size"] = request.lot;
    document["process_average"] = request.process_average_percent;
    if (request.ltpd_percent) {
        document["ltpd"] = *request.ltpd_percent;
        document["beta"] = request.beta;
    } else {
        document["aoql_limit"] = request.aoql_percent;
    }
    document["stages"] = request.stages;
    const exact::LeastInspectionDesign& d = design.design;
    if (d.status != exact::SearchStatus::found) {
        document["plans"] = nlohmann::ordered_json::array();
        document["refusal"] = exact::search_refusal(d.status);
        add_advice_json(document, request.advice);
        return document;
    }
    nlohmann::ordered_json plan = {{"label", design.label}, {"stages", stages_json(d.plan)}};
    plan["ati"] = d.ati;
    plan["pa_at_process_average"] = d.pa_at_average;
    if (request.ltpd_percent) plan["pa_at_ltpd"] = d.pa_at_ltpd;
    nlohmann::ordered_json aoql = {{"percent", 100.0 * d.aoql.aoql}, {"at", 100.0 * d.aoql.quality}};
    if (d.aoql.defectives >= 0) aoql["defectives"] = d.aoql.defectives;
    plan["aoql"] = aoql;
    document["plans"] = nlohmann::ordered_json::array({plan});
    add_advice_json(document, request.advice);
    return document;
}

}  // namespace varnoke::plan
