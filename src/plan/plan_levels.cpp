#include "plan/plan_levels.hpp"

#include "numerics/exact/attributes/level_roots.hpp"

namespace varnoke::plan {

namespace {

double percent_of(const exact::LevelRoot& level) {
    return 100.0 * level.quality;
}

// D / N in percent, formed as 100 D / N so that round values stay round.
double percent_in_lot(const exact::LevelRoot& level, std::int64_t lot) {
    return 100.0 * static_cast<double>(level.defectives) / static_cast<double>(lot);
}

}  // namespace

QualityLevels plan_levels(const exact::SamplingPlan& plan, const exact::Model& model, double acceptance_yield,
                          double rejection_yield) {
    QualityLevels levels;
    if (model.kind == exact::ModelKind::hypergeometric) {
        levels.aql = percent_in_lot(
            exact::largest_lot_quality_accepted_at_least(plan, model.lot, acceptance_yield), model.lot);
        levels.iql =
            percent_in_lot(exact::smallest_lot_quality_accepted_at_most(plan, model.lot, 0.5), model.lot);
        levels.uql = percent_in_lot(
            exact::smallest_lot_quality_accepted_at_most(plan, model.lot, 1.0 - rejection_yield), model.lot);
    } else {
        levels.aql = percent_of(exact::quality_accepted_with(plan, model.kind, acceptance_yield));
        levels.iql = percent_of(exact::quality_accepted_with(plan, model.kind, 0.5));
        levels.uql = percent_of(exact::quality_accepted_with(plan, model.kind, 1.0 - rejection_yield));
    }
    return levels;
}

}  // namespace varnoke::plan
