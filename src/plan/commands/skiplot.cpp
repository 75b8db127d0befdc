#include "plan/commands/skiplot.hpp"

#include <algorithm>

#include "numerics/exact/falling_oc_levels.hpp"

namespace varnoke::plan {

namespace {

exact::SkipLotPlan plan_of(const SkipLotRequest& request) {
    return exact::SkipLotPlan{request.reference.plan, request.f, request.i};
}

}  // namespace

SkipLotValues skiplot_values(const SkipLotRequest& request, double percent) {
    SkipLotValues v;
    v.percent = percent;
    const Evaluation reference = evaluate(request.reference.plan, request.model, percent);
    v.defectives = reference.defectives;
    v.point = exact::skip_lot_from_reference(request.f, request.i, reference.point);
    if (request.rectifying_lot) {
        const exact::SkipLotRectifying r = exact::skip_lot_rectifying(
            plan_of(request), request.model, *request.rectifying_lot, percent / 100.0);
        v.rectifying = RectifyingValues{100.0 * r.aoq, r.ati};
    }
    return v;
}

SkipLotResult compute_skiplot(const SkipLotRequest& request) {
    SkipLotResult result;
    const exact::SkipLotPlan plan = plan_of(request);
    const exact::FallingOc pa = [&](double q) { return exact::skip_lot_point(plan, request.model, q).pa; };
    const double start = 1.0 / static_cast<double>(exact::cumulative_sample_size(plan.reference));
    const exact::LevelRoots roots =
        exact::falling_oc_levels(pa, request.model, request.yield_fraction, request.yield_fraction, start);
    const auto percent = [&](const exact::LevelRoot& root) {
        if (request.model.kind != exact::ModelKind::hypergeometric) return 100.0 * root.quality;
        return 100.0 * static_cast<double>(root.defectives) / static_cast<double>(request.model.lot);
    };
    result.levels = PercentLevels{percent(roots.aql), percent(roots.iql), percent(roots.uql)};
    result.reference_levels = exact_percent_levels(request.reference.plan, request.model,
                                                   request.yield_fraction, request.yield_fraction);
    result.axis = percent_axis(std::max({result.levels.uql, result.reference_levels.uql, 1e-9}),
                               quality_scale_limit(request.model));
    return result;
}

void for_each_skiplot_row(const SkipLotRequest& request, const SkipLotResult& result,
                          const std::function<void(const QualityRow&)>& visit) {
    for_each_quality_row(request.at_percent, result.axis,
                         {{result.levels.aql, "AQL of skip-lot"},
                          {result.levels.iql, "IQL of skip-lot"},
                          {result.levels.uql, "UQL of skip-lot"}},
                         visit);
}

}  // namespace varnoke::plan
