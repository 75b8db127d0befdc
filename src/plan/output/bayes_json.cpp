#include "plan/output/bayes_json.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/exact/search_status.hpp"
#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

namespace {

using Json = nlohmann::ordered_json;

// A number, or null where it is not finite (a log of 0, a factor past the
// largest double).
Json number(long double value) {
    const double v = static_cast<double>(value);
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

Json probability(long double log_value) {
    return number(std::exp(log_value));
}

Json interval(const exact::BetaInterval& i) {
    return Json::array({i.lower, i.upper});
}

// p_below_aql, p_between, p_above_rql and their logs.
void add_regions(Json& object, const exact::BetaRegions& r) {
    object["p_below_aql"] = probability(r.log_below_aql);
    object["p_between"] = probability(r.log_between);
    object["p_above_rql"] = probability(r.log_above_rql);
    object["p_below_rql"] = probability(r.log_below_rql);
    object["log_p_below_aql"] = number(r.log_below_aql);
    object["log_p_between"] = number(r.log_between);
    object["log_p_above_rql"] = number(r.log_above_rql);
    object["log_p_below_rql"] = number(r.log_below_rql);
}

Json factor(double log_bf) {
    return Json{{"bf", number(std::exp(static_cast<long double>(log_bf)))}, {"log_bf", number(log_bf)}};
}

// "bf", "log_bf" (p < RQL : p >= RQL), "reading", and the three regions
// against each other.
void add_bayes_factors(Json& object, const exact::BayesFactors& f) {
    object["bf"] = number(std::exp(static_cast<long double>(f.below_rql)));
    object["log_bf"] = number(f.below_rql);
    object["reading"] = std::isnan(f.below_rql) ? Json(nullptr) : Json(evidence_reading(f.below_rql));
    object["bayes_factors"] = Json{{"below_aql_vs_above_rql", factor(f.below_aql_vs_above_rql)},
                                   {"below_aql_vs_between", factor(f.below_aql_vs_between)},
                                   {"between_vs_above_rql", factor(f.between_vs_above_rql)}};
}

Json beta_json(const BetaView& view) {
    Json beta{{"a", view.shape.a},
              {"b", view.shape.b},
              {"mean", view.mean_percent},
              {"median", view.median_percent},
              {"mode", view.mode_percent ? Json(*view.mode_percent) : Json(nullptr)},
              {"interval", interval(view.central)},
              {"hdi", view.highest ? interval(*view.highest) : Json(nullptr)}};
    add_regions(beta, view.regions);
    return beta;
}

Json prior_json(const BayesPrior& prior, const BetaView& view) {
    Json json{{"kind", prior_kind_name(prior.kind)}};
    if (prior.kind == PriorKind::impartial) json["mode_asked"] = prior.mode_percent;
    if (prior.kind == PriorKind::history) {
        json["history"] = Json{{"nonconforming", prior.history_nonconforming},
                               {"units", prior.history_units},
                               {"base", Json{{"a", prior.base.a}, {"b", prior.base.b}}}};
    }
    json.update(beta_json(view));
    return json;
}

Json start(const BayesPrior& prior, const BetaView& view) {
    return Json{{"aql", prior.aql_percent}, {"rql", prior.rql_percent}, {"prior", prior_json(prior, view)}};
}

Json density_json(const std::vector<DensityPoint>& density, std::initializer_list<const char*> names) {
    Json rows = Json::array();
    for (const DensityPoint& point : density) {
        Json row{{"percent", point.percent}};
        std::size_t i = 0;
        for (const char* name : names)
            row[name] = number(point.values[i++]);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::string evidence_reading(double log_bayes_factor) {
    const double k = std::fabs(log_bayes_factor);
    const char* side = log_bayes_factor > 0.0 ? "p < RQL" : "p >= RQL";
    if (k < std::log(3.0)) return "anecdotal evidence only (BF between 1/3 and 3)";
    const char* grade = k < std::log(10.0)    ? "moderate"
                        : k < std::log(30.0)  ? "strong"
                        : k < std::log(100.0) ? "very strong"
                                              : "extreme";
    return std::string(grade) + " evidence for " + side;
}

Json bayes_plan_document(const BayesPlanRequest& request, const BayesPlanResult& result) {
    Json document = start(request.prior, result.prior);
    document["required_bf"] = request.bayes_factor;
    document["log_required_bf"] = std::log(request.bayes_factor);
    document["max_n"] = request.max_n;
    document["max_c"] = request.max_c;
    Json plans = Json::array();
    for (const BayesPlanRow& row : result.rows) {
        const exact::BayesPlan& p = row.plan;
        plans.push_back(
            Json{{"c", p.c},
                 {"n", p.n},
                 {"prior_below_rql", probability(result.prior.regions.log_below_rql)},
                 {"posterior_below_rql", probability(p.posterior.log_below_rql)},
                 {"posterior_below_aql", probability(p.posterior.log_below_aql)},
                 {"bf", number(std::exp(static_cast<long double>(p.log_bayes_factors.below_rql)))},
                 {"log_bf", number(p.log_bayes_factors.below_rql)},
                 {"pa_at_aql", row.pa_at_aql},
                 {"pa_at_rql", row.pa_at_rql},
                 {"pa_prior", probability(row.log_pa_prior)}});
    }
    document["plans"] = plans;
    add_advice_json(document, request.advice);
    if (result.status != exact::SearchStatus::found)
        document["refusal"] = exact::search_refusal(result.status);
    return document;
}

Json bayes_infer_document(const BayesInferRequest& request, const BayesInference& inference) {
    Json document = start(request.prior, inference.prior);
    document["sample"] = Json{{"n", request.n}, {"d", request.d}};
    document["level"] = request.level;
    document["posterior"] = beta_json(inference.posterior);
    add_regions(document, inference.posterior.regions);
    add_bayes_factors(document, inference.log_bayes_factors);
    document["density"] = density_json(inference.density, {"prior", "posterior"});
    add_advice_json(document, request.advice);
    return document;
}

Json bayes_lot_document(const BayesLotRequest& request, const BayesLot& lot) {
    const BetaView prior = view_of(request.prior.shape, request.prior, BAYES_DEFAULT_LEVEL);
    Json document = start(request.prior, prior);
    document["sample"] = Json{{"n", request.n}, {"d", request.d}};
    document["lot_size"] = request.lot;
    document["posterior"] = beta_json(lot.posterior);
    add_bayes_factors(document, lot.log_bayes_factors);
    const exact::LotPrediction& p = lot.prediction;
    document["good_at_most"] = lot.good_at_most;
    document["bad_above"] = lot.bad_above;
    document["lot"] = Json{{"good", probability(p.log_good)},      {"between", probability(p.log_between)},
                           {"bad", probability(p.log_bad)},        {"log_good", number(p.log_good)},
                           {"log_between", number(p.log_between)}, {"log_bad", number(p.log_bad)}};
    document["expected_defectives"] = p.mean;
    document["class_width"] = p.class_width;
    document["distribution_tail"] = LOT_TABLE_TAIL;
    Json rows = Json::array();
    for (std::size_t j = 0; j < p.classes.size(); ++j) {
        const std::int64_t first = p.first + static_cast<std::int64_t>(j) * p.class_width;
        const std::int64_t last = std::min(first + p.class_width - 1, p.last);
        rows.push_back(Json{{"defectives", first}, {"defectives_to", last}, {"probability", p.classes[j]}});
    }
    document["distribution"] = rows;
    add_advice_json(document, request.advice);
    return document;
}

Json bayes_assess_document(const BayesAssessRequest& request, const BayesAssessment& assessment) {
    Json document = start(request.prior, assessment.prior);
    const exact::Stage& stage = request.plan.plan.stages.front();
    document["plan"] = Json{{"label", request.plan.label}, {"n", stage.n}, {"ac", stage.ac}};
    document["pa_at_aql"] = assessment.pa_at_aql;
    document["pa_at_rql"] = assessment.pa_at_rql;
    document["pa_prior"] = probability(assessment.through.log_accept);
    document["log_pa_prior"] = number(assessment.through.log_accept);
    document["pr_prior"] = probability(assessment.through.log_reject);
    document["log_pr_prior"] = number(assessment.through.log_reject);
    const auto decision = [](const exact::BetaRegions& regions, const exact::BayesFactors& factors) {
        Json json = Json::object();
        add_regions(json, regions);
        add_bayes_factors(json, factors);
        return json;
    };
    document["accepted"] = decision(assessment.through.accepted, assessment.accepted_bayes_factors);
    document["rejected"] = std::isnan(static_cast<double>(assessment.through.log_reject)) ||
                                   std::isinf(static_cast<double>(assessment.through.log_reject))
                               ? Json(nullptr)
                               : decision(assessment.through.rejected, assessment.rejected_bayes_factors);
    document["density"] = density_json(assessment.density, {"prior", "accepted", "rejected"});
    add_advice_json(document, request.advice);
    return document;
}

}  // namespace varnoke::plan
