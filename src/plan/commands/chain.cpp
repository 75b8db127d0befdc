#include "plan/commands/chain.hpp"

#include <algorithm>

#include "numerics/exact/falling_oc_levels.hpp"

namespace varnoke::plan {

ChainValues chain_values(const exact::ChainPlan& plan, const exact::Model& model,
                         const std::optional<std::int64_t>& lot, double percent) {
    ChainValues v;
    v.percent = percent;
    v.point = exact::chain_point(plan, model, percent / 100.0);
    if (lot) {
        const exact::ChainRectifying r = exact::chain_rectifying(plan, model, *lot, percent / 100.0);
        v.rectifying = RectifyingValues{100.0 * r.aoq, r.ati};
    }
    return v;
}

PercentLevels chain_levels(const exact::ChainPlan& plan, const exact::Model& model, double acceptance_yield,
                           double rejection_yield) {
    const exact::FallingOc pa = [&](double q) { return exact::chain_point(plan, model, q).pa; };
    // Poisson: start the bracket where n u = 1.
    const exact::LevelRoots roots = exact::falling_oc_levels(pa, model, acceptance_yield, rejection_yield,
                                                             1.0 / static_cast<double>(plan.n));
    const auto percent = [&](const exact::LevelRoot& root) {
        if (model.kind != exact::ModelKind::hypergeometric) return 100.0 * root.quality;
        return 100.0 * static_cast<double>(root.defectives) / static_cast<double>(model.lot);
    };
    return PercentLevels{percent(roots.aql), percent(roots.iql), percent(roots.uql)};
}

ChainResult compute_chain(const ChainRequest& request) {
    ChainResult result;
    result.levels = chain_levels(request.plan, request.model, request.yield_fraction, request.yield_fraction);
    result.axis = percent_axis(std::max(result.levels.uql, 1e-9), quality_scale_limit(request.model));
    return result;
}

void for_each_chain_row(const ChainRequest& request, const ChainResult& result,
                        const std::function<void(const QualityRow&)>& visit) {
    for_each_quality_row(request.at_percent, result.axis,
                         {{result.levels.aql, "AQL"}, {result.levels.iql, "IQL"}, {result.levels.uql, "UQL"}},
                         visit);
}

ChainDesignResult design_chain(const ChainDesignRequest& request) {
    ChainDesignResult result;
    const RiskPoints& r = request.risks;
    result.design = exact::design_chain_plan(
        {r.aql_percent / 100.0, r.alpha, r.uql_percent / 100.0, r.beta, request.model, request.fixed_i});
    if (result.design.status == exact::SearchStatus::found)
        result.levels = chain_levels(result.design.plan, request.model, 1.0 - r.alpha, 1.0 - r.beta);
    return result;
}

std::string chain_refusal(exact::SearchStatus status) {
    if (status == exact::SearchStatus::no_plan)
        return "no chain plan meets both points: a ChSP-1 plan lies between the plans n/0 and n/1, which "
               "cannot tell points so close apart";
    if (status == exact::SearchStatus::lot_too_small) return "no chain plan within the lot meets both points";
    return exact::search_refusal(status);
}

}  // namespace varnoke::plan
