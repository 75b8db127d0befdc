#include "plan/commands/evaluation.hpp"

#include "numerics/exact/attributes/level_roots.hpp"

namespace varnoke::plan {

Evaluation evaluate(const exact::SamplingPlan& plan, const exact::Model& model, double percent) {
    Evaluation e;
    e.percent = percent;
    if (model.kind == exact::ModelKind::hypergeometric)
        e.defectives = exact::defectives_in_lot(percent / 100.0, model.lot);
    e.point = exact::operating_point(plan, model, percent / 100.0);
    return e;
}

PercentLevels exact_percent_levels(const exact::SamplingPlan& plan, const exact::Model& model,
                                   double acceptance_yield, double rejection_yield) {
    const exact::LevelRoots roots = exact::level_roots(plan, model, acceptance_yield, rejection_yield);
    const auto percent = [&model](const exact::LevelRoot& root) {
        if (model.kind != exact::ModelKind::hypergeometric) return 100.0 * root.quality;
        return 100.0 * static_cast<double>(root.defectives) / static_cast<double>(model.lot);
    };
    return PercentLevels{percent(roots.aql), percent(roots.iql), percent(roots.uql)};
}

}  // namespace varnoke::plan
