// INTERIM: levels by bisection on the OC of the interim implementation, until
// the numerics library's exact levels are merged. Delete this file then.
#include <cstdint>

#include "numerics/operating_characteristic.hpp"
#include "plan/exact_levels.hpp"

namespace varnoke::plan {

namespace {

double root(const SamplingPlan& plan, const Model& model, double target) {
    if (model.kind == ModelKind::hypergeometric) {
        // The smallest D with Pa <= target.
        std::int64_t low = 0, high = model.lot;
        while (low < high) {
            const std::int64_t mid = (low + high) / 2;
            if (operating_point_in_lot(plan, model.lot, mid).pa <= target) high = mid;
            else low = mid + 1;
        }
        return 100.0 * static_cast<double>(low) / static_cast<double>(model.lot);
    }
    double low = 0.0, high = model.kind == ModelKind::poisson ? 1.0 : 1.0;
    while (model.kind == ModelKind::poisson && operating_point(plan, model.kind, high).pa > target) high *= 2;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        if (mid == low || mid == high) break;
        if (operating_point(plan, model.kind, mid).pa > target) low = mid;
        else high = mid;
    }
    return 100.0 * (low + high) / 2;
}

}  // namespace

QualityLevels exact_levels(const SamplingPlan& plan, const Model& model, double acceptance_yield,
                           double rejection_yield) {
    QualityLevels levels;
    if (model.kind == ModelKind::hypergeometric) {
        // Largest D with Pa >= yield: one below the smallest D with Pa < yield.
        std::int64_t low = 0, high = model.lot + 1;
        while (low < high) {
            const std::int64_t mid = (low + high) / 2;
            if (mid > model.lot || operating_point_in_lot(plan, model.lot, mid).pa < acceptance_yield) high = mid;
            else low = mid + 1;
        }
        levels.aql = 100.0 * static_cast<double>(low - 1) / static_cast<double>(model.lot);
    } else {
        levels.aql = root(plan, model, acceptance_yield);
    }
    levels.iql = root(plan, model, 0.5);
    levels.uql = root(plan, model, 1.0 - rejection_yield);
    return levels;
}

}  // namespace varnoke::plan
