#include "plan/output/chain_json.hpp"

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json chain_document(const ChainRequest& request, const ChainResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, request.model);
    if (request.rectifying_lot) document["lot_size"] = *request.rectifying_lot;
    document["n"] = request.plan.n;
    document["i"] = request.plan.i;
    document["yield"] = request.yield_fraction;
    document["levels"] = levels_json(result.levels);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for_each_chain_row(request, result, [&](const QualityRow& row) {
        const ChainValues v = chain_values(request.plan, request.model, request.rectifying_lot, row.percent);
        nlohmann::ordered_json point = {{"percent", row.percent}, {"pa", v.point.pa}};
        if (v.point.defectives >= 0) point["defectives"] = v.point.defectives;
        point["pa_c0"] = v.point.p0;
        point["pa_c1"] = v.point.p0 + v.point.p1;
        if (v.rectifying) {
            point["aoq"] = v.rectifying->aoq_percent;
            point["ati"] = v.rectifying->ati;
        }
        if (!row.level.empty()) point["level"] = row.level;  // as the text's table names the row
        points.push_back(std::move(point));
    });
    document["points"] = std::move(points);
    return document;
}

nlohmann::ordered_json chain_design_document(const ChainDesignRequest& request,
                                             const ChainDesignResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, request.model, request.risks);
    if (request.fixed_i > 0) document["fixed_i"] = request.fixed_i;
    const exact::ChainDesign& d = result.design;
    if (d.status != exact::SearchStatus::found) {
        document["refusal"] = chain_refusal(d.status);
        return document;
    }
    document["n"] = d.plan.n;
    document["i"] = d.plan.i;
    document["most_i"] = d.most_i < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(d.most_i);
    document["pa_at_aql"] = d.pa_at_p1;
    document["pa_at_uql"] = d.pa_at_p2;
    document["levels"] = levels_json(result.levels);
    return document;
}

}  // namespace varnoke::plan
