#include "plan/output/variables_standard_json.hpp"

#include <string>

#include "plan/output/json_shapes.hpp"
#include "plan/output/variables_standard_text.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json table_name(std::string_view name, bool computed) {
    if (computed || name.empty()) return nullptr;
    return std::string(name);
}

// The plan's entries, after those already in `doc`.
void add_judged(nlohmann::ordered_json& doc, const VariablesStandardRequest& request,
                const JudgedVariablesPlan& j) {
    doc["code_letter"] = std::string(1, j.plan.code_letter);
    doc["letter_used"] = std::string(1, j.plan.letter_used);
    doc["inspection"] = std::string(standard::variables_inspection_name(j.inspection));
    doc["sigma"] = request.sigma == standard::VariablesSigma::known ? "known" : "unknown";
    doc["limits"] = request.limits;
    doc["form"] = request.form == standard::VariablesForm::m ? 2 : 1;
    doc["arrow_followed"] = j.plan.arrow_followed;
    doc["inspect_all"] = j.plan.inspect_all;
    doc["n"] = j.plan.n;
    doc["k"] = j.k;
    doc["k_table"] = table_name(j.plan.k_table, j.k_computed);
    doc["k_computed"] = j.k_computed;
    doc["m"] = j.m_percent;
    doc["m_table"] = table_name(j.plan.m_table, j.m_computed);
    doc["m_computed"] = j.m_computed;
    doc["k_judged"] = j.oc.plan.k;
    if (request.limits == 2) {
        doc["upper_share"] = j.oc.upper_share;
        doc["msd"] = j.msd ? nlohmann::ordered_json(*j.msd) : nlohmann::ordered_json(nullptr);
    }
    doc["plan"] = variables_plan_arguments(request, j);
    doc["table_notes"] = variables_standard_notes(request, j);
    doc["yield"] = request.yield;
    doc["levels"] = levels_json(j.levels);
    doc["pa_at_aql"] = j.pa_at_aql;
}

void add_request(nlohmann::ordered_json& doc, const VariablesStandardRequest& request) {
    doc["standard"] = std::string(standard::variables_edition_name(request.edition));
    doc["lot"] = request.lot;
    doc["level"] = standard::variables_levels(request.edition)[request.level];
    doc["aql"] = request.aql;
}

}  // namespace

nlohmann::ordered_json variables_standard_document(const VariablesStandardRequest& request,
                                                   const std::vector<JudgedVariablesPlan>& plans) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    add_request(doc, request);
    if (!request.scheme) {
        add_judged(doc, request, plans.front());
        return doc;
    }
    doc["code_letter"] = std::string(1, plans.front().plan.code_letter);
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const JudgedVariablesPlan& j : plans) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        add_judged(entry, request, j);
        all.push_back(entry);
    }
    doc["scheme"] = all;
    return doc;
}

}  // namespace varnoke::plan
