#include "plan/output/sequential_json.hpp"

#include <string>

#include "plan/output/json_shapes.hpp"
#include "plan/output/sequential_text.hpp"

namespace varnoke::plan {

namespace {

nlohmann::ordered_json number_json(std::int64_t value) {
    return value == exact::NO_NUMBER ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value);
}

// What both documents share: the risks, Wald's lines, the truncation, the
// levels and the path.
nlohmann::ordered_json plan_document(const SequentialRequest& request, const SequentialResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, exact::Model{}, request.risks);
    const exact::SequentialPlan& plan = request.plan;
    document["h1"] = plan.h1;
    document["h2"] = plan.h2;
    document["s"] = plan.s;
    document["truncation"] = plan.truncation;
    document["truncation_given"] = request.truncation_given;
    const std::int64_t last = exact::truncation_acceptance_number(plan);
    document["truncation_rule"] = {
        {"midpoint", exact::truncation_midpoint(plan)}, {"accept", number_json(last)}, {"reject", last + 1}};
    document["first_acceptance"] = result.first_acceptance;
    document["first_rejection"] = result.first_rejection;
    document["levels"] = levels_json(result.levels);
    document["wald_largest_asn"] = {{"asn", result.wald_largest.asn},
                                    {"percent", 100.0 * result.wald_largest.p}};
    return document;
}

void add_path(nlohmann::ordered_json& document, const SequentialRequest& request,
              const SequentialResult& result) {
    if (!result.path) return;
    std::string items;
    for (const bool bad : result.path->items)
        items += bad ? '1' : '0';
    const exact::PathOutcome& o = result.path->outcome;
    const char* decision = o.decision == exact::PathDecision::accept   ? "accept"
                           : o.decision == exact::PathDecision::reject ? "reject"
                                                                       : "undecided";
    nlohmann::ordered_json path = {
        {"items", items}, {"decision", decision}, {"n", o.items}, {"count", o.count}};
    if (request.path_at_percent) {
        path["simulated_at"] = *request.path_at_percent;
        path["seed"] = request.seed;
    }
    document["path"] = std::move(path);
}

}  // namespace

nlohmann::ordered_json sequential_design_document(const SequentialRequest& request,
                                                  const SequentialResult& result) {
    nlohmann::ordered_json document = plan_document(request, result);
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    for (std::int64_t n = 1; n <= request.plan.truncation; ++n) {
        table.push_back({{"n", n},
                         {"accept", number_json(exact::acceptance_number(request.plan, n))},
                         {"reject", number_json(exact::rejection_number(request.plan, n))}});
    }
    document["table"] = std::move(table);
    document["pa_at_aql"] = result.at_aql.pa;
    document["pa_at_uql"] = result.at_uql.pa;
    document["asn_at_aql"] = result.at_aql.asn;
    document["asn_at_uql"] = result.at_uql.asn;
    document["wald"] = {{"pa_at_aql", result.at_aql.wald_pa},
                        {"pa_at_uql", result.at_uql.wald_pa},
                        {"asn_at_aql", result.at_aql.wald_asn},
                        {"asn_at_uql", result.at_uql.wald_asn}};
    if (request.more_than)
        document["more_than"] = {{"m", *request.more_than},
                                 {"at_aql", result.at_aql.more_than},
                                 {"at_uql", result.at_uql.more_than}};
    add_path(document, request, result);
    return document;
}

nlohmann::ordered_json sequential_curve_document(const SequentialRequest& request,
                                                 const SequentialResult& result) {
    nlohmann::ordered_json document = plan_document(request, result);
    if (request.more_than) document["more_than_m"] = *request.more_than;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for_each_sequential_row(request, result, [&](const QualityRow& row) {
        const SequentialValues v = sequential_values(request, row.percent);
        nlohmann::ordered_json point = {{"percent", row.percent},
                                        {"pa", v.pa},
                                        {"asn", v.asn},
                                        {"wald_pa", v.wald_pa},
                                        {"wald_asn", v.wald_asn}};
        if (request.more_than) point["more_than"] = v.more_than;
        if (!row.level.empty()) point["level"] = row.level;  // as the text's table names the row
        points.push_back(std::move(point));
    });
    document["points"] = std::move(points);
    add_path(document, request, result);
    return document;
}

}  // namespace varnoke::plan
