#include "plan/output/csp_json.hpp"

#include <cmath>

namespace varnoke::plan {

namespace {

nlohmann::ordered_json finite_or_null(double value) {
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

void add_shape(nlohmann::ordered_json& document, const exact::ContinuousPlan& plan) {
    const bool csp2 = plan.type == exact::ContinuousType::csp2;
    document["type"] = csp2 ? 2 : 1;
    if (csp2) document["k"] = plan.k > 0 ? nlohmann::ordered_json(plan.k) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json aoql_json(const exact::ContinuousAoql& aoql) {
    return {{"percent", 100.0 * aoql.aoql}, {"at", 100.0 * aoql.p}};
}

}  // namespace

nlohmann::ordered_json csp_document(const CspRequest& request, const CspResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_shape(document, request.plan);
    document["i"] = request.plan.i;
    document["f"] = request.plan.f;
    document["aoql"] = {{"percent", result.aoql_percent}, {"at", result.aoql_at_percent}};
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for_each_csp_row(request, result, [&](const QualityRow& row) {
        const exact::ContinuousPoint v = csp_values(request, row.percent);
        nlohmann::ordered_json point = {{"percent", row.percent},
                                        {"afi", v.afi},
                                        {"aoq", v.aoq},
                                        {"passed_under_sampling", v.passed},
                                        {"u", finite_or_null(v.u)},
                                        {"v", finite_or_null(v.v)}};
        if (!row.level.empty()) point["level"] = row.level;  // as the text's table names the row
        points.push_back(std::move(point));
    });
    document["points"] = std::move(points);
    return document;
}

nlohmann::ordered_json csp_design_document(const CspDesignRequest& request, const CspDesignResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_shape(document, request.shape);
    document["aoql_limit"] = request.aoql_percent;
    // A row without a plan (an AOQL no i up to 2^40 reaches) has null i and AOQL.
    const auto add_row = [](nlohmann::ordered_json& to, const CspDesignRow& row) {
        const bool found = row.design.status == exact::SearchStatus::found;
        to["f"] = row.f;
        to["i"] = found ? nlohmann::ordered_json(row.design.plan.i) : nlohmann::ordered_json(nullptr);
        to["aoql"] = found ? aoql_json(row.design.aoql) : nlohmann::ordered_json(nullptr);
    };
    if (request.f) {
        add_row(document, result.rows.front());
        return document;
    }
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    for (const CspDesignRow& row : result.rows) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        add_row(entry, row);
        table.push_back(std::move(entry));
    }
    document["table"] = std::move(table);
    return document;
}

}  // namespace varnoke::plan
