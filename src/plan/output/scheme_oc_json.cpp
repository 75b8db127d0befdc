#include "plan/output/scheme_oc_json.hpp"

#include <cmath>
#include <string>

#include "plan/output/json_shapes.hpp"
#include "plan/output/standard_json.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json plan_json(const SchemeOcRequest& request, const JudgedStandardPlan& j) {
    StandardRequest one = request.standard;
    one.inspection = j.inspection;
    one.scheme = false;
    return standard_document(one, {j});
}

// A count of lots without an end is null.
nlohmann::ordered_json lots_json(double lots) {
    return std::isfinite(lots) ? nlohmann::ordered_json(lots) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json scheme_oc_document(const SchemeOcRequest& request, const SchemeOcResult& result) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, result.normal.plan.code_letter);
    doc["stages"] = request.standard.stages;
    add_model_json(doc, result.model);
    doc["yield"] = request.standard.yield;
    doc["rules"] = {{"window", result.rules.window},
                    {"rejections_to_tighten", 2},
                    {"accepted_to_return", result.rules.accepted_to_return},
                    {"discontinue_after", result.rules.discontinue_after}};
    doc["normal"] = plan_json(request, result.normal);
    doc["tightened"] = plan_json(request, result.tightened);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const SchemeOcRow& row : result.rows) {
        const exact::SchemePoint& s = row.scheme;
        nlohmann::ordered_json p = {{"percent", row.percent},
                                    {"pa", s.pa},
                                    {"asn", s.asn},
                                    {"normal", s.normal},
                                    {"tightened", s.tightened},
                                    {"pr", s.pr},
                                    {"pa_normal", row.pa_normal},
                                    {"pa_tightened", row.pa_tightened},
                                    {"lots_until_discontinued", lots_json(s.lots_until_discontinued)}};
        if (!row.level.empty()) p["level"] = row.level;
        points.push_back(p);
    }
    doc["scheme"] = {{"points", points}, {"levels", levels_json(result.levels)}};
    const EquivalentSinglePlan& e = result.equivalent;
    nlohmann::ordered_json single = nlohmann::ordered_json::object();
    if (e.design.status == exact::SearchStatus::found) {
        single["n"] = e.design.plan.stages.front().n;
        single["ac"] = e.design.plan.stages.front().ac;
        single["pa_at_aql"] = e.design.pa_at_p1;
        single["pa_at_uql"] = e.design.pa_at_p2;
    } else {
        single["problem"] = exact::search_refusal(e.design.status);
    }
    single["scheme_asn_at_aql"] = e.scheme_asn_at_aql;
    single["scheme_asn_at_uql"] = e.scheme_asn_at_uql;
    doc["equivalent_single_plan"] = single;
    doc["reduced"] =
        "not in this chain: by the letter of the rules switching to reduced inspection needs the limit "
        "numbers of "
        "Table VIII, which are not in the tables; the scheme with reduced inspection beside it drops them";
    nlohmann::ordered_json reduced_points = nlohmann::ordered_json::array();
    for (const SchemeWithReducedRow& row : result.rows_with_reduced) {
        const exact::SchemeWithReducedPoint& s = row.scheme;
        nlohmann::ordered_json p = {{"percent", row.percent},
                                    {"pa", s.pa},
                                    {"asn", s.asn},
                                    {"normal", s.normal},
                                    {"tightened", s.tightened},
                                    {"reduced", s.reduced},
                                    {"pr", s.pr},
                                    {"pa_reduced", row.pa_reduced}};
        if (!row.level.empty()) p["level"] = row.level;
        reduced_points.push_back(p);
    }
    doc["scheme_with_reduced"] = {
        {"points", reduced_points},
        {"levels", levels_json(result.levels_with_reduced)},
        {"rule",
         "normal to reduced when the preceding " + std::to_string(result.rules.accepted_to_reduce) +
             " lots have all been on normal inspection and accepted, the limit numbers of Table VIII dropped "
             "as ANSI/ASQC Z1.4-1993 (8.5) allows when both parties agree; reduced to normal when a lot is "
             "rejected, or accepted with its count between the reduced plan's Ac and Re"},
        {"accepted_to_reduce", result.rules.accepted_to_reduce},
        {"reduced_plan", plan_json(request, result.reduced)}};
    return doc;
}

}  // namespace varnoke::plan
