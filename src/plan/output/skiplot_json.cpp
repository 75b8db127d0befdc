#include "plan/output/skiplot_json.hpp"

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json skiplot_document(const SkipLotRequest& request, const SkipLotResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, request.model);
    if (request.rectifying_lot) document["lot_size"] = *request.rectifying_lot;
    document["f"] = request.f;
    document["i"] = request.i;
    document["yield"] = request.yield_fraction;
    document["reference"] = {{"label", request.reference.label},
                             {"stages", stages_json(request.reference.plan)},
                             {"levels", levels_json(result.reference_levels)}};
    document["levels"] = levels_json(result.levels);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for_each_skiplot_row(request, result, [&](const QualityRow& row) {
        const SkipLotValues v = skiplot_values(request, row.percent);
        nlohmann::ordered_json point = {{"percent", row.percent}, {"pa", v.point.pa}};
        if (v.defectives) point["defectives"] = *v.defectives;
        point["reference_pa"] = v.point.reference_pa;
        point["fraction_inspected"] = v.point.fraction_inspected;
        point["asn"] = v.point.asn;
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

}  // namespace varnoke::plan
