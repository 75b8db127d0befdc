#include "plan/serve/api_conventions.hpp"

#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/requests/curve_request.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/standard/tables.hpp"

namespace varnoke::plan {

namespace {

template <class Labels>
nlohmann::ordered_json list_of(const Labels& labels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& label : labels)
        list.push_back(std::string(label));
    return list;
}

nlohmann::ordered_json conventions() {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["preferred_aqls"] = list_of(standard::aql_labels);
    document["inspection_levels"] = list_of(standard::level_labels);
    document["inspections"] = list_of(standard::inspection_labels);
    nlohmann::ordered_json palette = nlohmann::ordered_json::array();
    for (const CurveStyle& style : CURVE_STYLES)
        palette.push_back({{"colour", style.colour}, {"dashes", style.dashes}});
    document["palette"] = palette;
    document["percent_rule"] = {{"least_decimals", PERCENT_LEAST_DECIMALS},
                                {"significant_digits", PERCENT_SIGNIFICANT_DIGITS},
                                {"most_decimals", PERCENT_MOST_DECIMALS},
                                {"round_value", PERCENT_ROUND_VALUE}};
    document["max_plans"] = MAX_PLANS;
    document["curve_default_yield"] = CURVE_DEFAULT_YIELD;
    nlohmann::ordered_json models = nlohmann::ordered_json::object();
    for (const exact::ModelKind kind :
         {exact::ModelKind::binomial, exact::ModelKind::hypergeometric, exact::ModelKind::poisson}) {
        exact::Model model;
        model.kind = kind;
        models[model_name(model)] = {{"quality", quality_unit(model)},
                                     {"unit", quality_suffix(model)},
                                     {"axis", quality_axis_title(model)}};
    }
    document["models"] = models;
    return document;
}

}  // namespace

ApiEndpoint conventions_endpoint() {
    return ApiEndpoint{"conventions", {}, false, [](const Query&) {
                           return ApiAnswer{200, nlohmann::json(conventions())};
                       }};
}

}  // namespace varnoke::plan
