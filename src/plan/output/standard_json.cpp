#include "plan/output/standard_json.hpp"

#include <string>

#include "plan/output/json_shapes.hpp"
#include "plan/output/standard_text.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json judged_json(const StandardRequest& request, const JudgedStandardPlan& j) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, j.plan.code_letter);
    doc["letter_used"] = std::string(1, j.plan.letter_used);
    doc["inspection"] = std::string(standard::inspection_name(j.inspection));
    doc["arrow_followed"] = j.plan.arrow_followed;
    doc["single_instead_of_double"] = j.plan.single_instead_of_double;
    if (request.stages == standard::MULTIPLE_STAGES) {
        doc["single_instead_of_multiple"] = j.plan.single_instead_of_multiple;
        doc["double_instead_of_multiple"] = j.plan.double_instead_of_multiple;
    }
    doc["inspect_all"] = j.plan.inspect_all;
    add_model_json(doc, j.model);
    doc["yield"] = request.yield;
    nlohmann::ordered_json printed = nlohmann::ordered_json::array();
    for (const standard::StandardStage& s : j.plan.stages)
        printed.push_back({{"n", s.n}, {"ac", s.ac}, {"re", s.re}});
    doc["printed_stages"] = printed;
    doc["stages"] = stages_json(evaluated_plan(j.plan));
    doc["table_notes"] = standard_plan_notes(request, j);
    if (j.levels) doc["levels"] = levels_json(*j.levels);
    doc["pa_at_aql"] = j.pa_at_aql ? nlohmann::ordered_json(*j.pa_at_aql) : nlohmann::ordered_json(nullptr);
    return doc;
}

}  // namespace

nlohmann::ordered_json standard_document(const StandardRequest& request,
                                         const std::vector<JudgedStandardPlan>& plans) {
    if (!request.scheme) return judged_json(request, plans.front());
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, plans.front().plan.code_letter);
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const JudgedStandardPlan& j : plans)
        all.push_back(judged_json(request, j));
    doc["scheme"] = all;
    return doc;
}

}  // namespace varnoke::plan
