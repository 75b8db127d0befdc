#include "numerics/exact/attributes/level_roots.hpp"

#include <cmath>
#include <cstdint>

#include "numerics/exact/domain.hpp"

namespace varnoke::exact {

namespace {

LevelRoot undefined_level() {
    return LevelRoot{NaN, -1, NaN};
}

// The OC of the plan in a lot, at D / N.
FallingOc oc_in_lot(const SamplingPlan& plan, std::int64_t lot) {
    return [&plan, lot](double fraction) {
        return operating_point_in_lot(plan, lot, std::llround(fraction * static_cast<double>(lot))).pa;
    };
}

}  // namespace

LevelRoot quality_accepted_with(const SamplingPlan& plan, ModelKind kind, double target) {
    if (kind == ModelKind::hypergeometric || plan.stages.empty()) return undefined_level();
    // Pa(u) for the mean u per unit; the count's mean at the last stage is u
    // times the total sample, so the Poisson search starts where it exceeds
    // the last acceptance number.
    const double start = (static_cast<double>(plan.stages.back().ac) + 1.0) /
                         static_cast<double>(cumulative_sample_size(plan));
    return falling_oc_quality_accepted_with([&](double q) { return operating_point(plan, kind, q).pa; }, kind,
                                            target, start);
}

LevelRoot largest_lot_quality_accepted_at_least(const SamplingPlan& plan, std::int64_t lot, double target) {
    if (!lot_holds_plan(plan, lot)) return undefined_level();
    return falling_oc_lot_quality_accepted_at_least(oc_in_lot(plan, lot), lot, target);
}

LevelRoot smallest_lot_quality_accepted_at_most(const SamplingPlan& plan, std::int64_t lot, double target) {
    if (!lot_holds_plan(plan, lot)) return undefined_level();
    return falling_oc_lot_quality_accepted_at_most(oc_in_lot(plan, lot), lot, target);
}

LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double acceptance_yield,
                       double rejection_yield) {
    const LevelRoots undefined{undefined_level(), undefined_level(), undefined_level()};
    if (!(acceptance_yield > 0.0 && acceptance_yield < 1.0) ||
        !(rejection_yield > 0.0 && rejection_yield < 1.0))
        return undefined;
    if (model.kind == ModelKind::hypergeometric) {
        if (!lot_holds_plan(plan, model.lot)) return undefined;
        return falling_oc_levels(oc_in_lot(plan, model.lot), model, acceptance_yield, rejection_yield);
    }
    return LevelRoots{quality_accepted_with(plan, model.kind, acceptance_yield),
                      quality_accepted_with(plan, model.kind, 0.5),
                      quality_accepted_with(plan, model.kind, 1.0 - rejection_yield)};
}

LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double yield) {
    return level_roots(plan, model, yield, yield);
}

}  // namespace varnoke::exact
