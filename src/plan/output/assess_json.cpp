#include "plan/output/assess_json.hpp"

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json assess_document(const AssessRequest& request, const Judgement& judgement) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, request.model, request.risks);
    document["plans"] = nlohmann::ordered_json::array({judged_plan_json(request.plan, judgement)});
    document["pa_at_aql"] = judgement.at_aql.point.pa;
    document["pa_at_uql"] = judgement.at_uql.point.pa;
    add_meets_json(document, judgement);
    add_notes_json(document, judgement.notes);
    add_advice_json(document, request.advice);
    return document;
}

}  // namespace varnoke::plan
