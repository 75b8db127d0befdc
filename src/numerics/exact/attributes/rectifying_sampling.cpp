#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "numerics/exact/domain.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {
namespace {}  // namespace

double average_outgoing_quality(const SamplingPlan& plan, const OperatingPoint& point, std::int64_t lot,
                                double quality) {
    if (!lot_holds_plan(plan, lot) || point.stages.size() != plan.stages.size()) return NaN;
    const double n_lot = static_cast<double>(lot);
    double left = 0.0;  // sum_i P(accept at i) (N - n_c,i)
    std::int64_t sampled = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        sampled += plan.stages[i].n;
        left += point.stages[i].accept * static_cast<double>(lot - sampled);
    }
    return quality * left / n_lot;
}

double average_outgoing_quality_in_lot(const OperatingPoint& point, std::int64_t lot,
                                       std::int64_t defectives) {
    if (!is_lot_size(lot) || !is_defectives_in_lot(defectives, lot)) return NaN;
    const double d = static_cast<double>(defectives);
    double left = 0.0;  // E[D - found ; accepted]
    for (const StageDecision& s : point.stages)
        left += d * s.accept - s.found_when_accepted;
    // Rounding can leave a negative zero or a few ulps below 0 when nothing
    // is left (D = found in every accepted outcome).
    if (std::isnan(left)) return NaN;
    return left > 0.0 ? left / static_cast<double>(lot) : 0.0;
}

double average_total_inspection(const SamplingPlan& plan, const OperatingPoint& point, std::int64_t lot) {
    if (!lot_holds_plan(plan, lot) || point.stages.size() != plan.stages.size()) return NaN;
    double inspected = 0.0;
    std::int64_t sampled = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        sampled += plan.stages[i].n;
        inspected += point.stages[i].accept * static_cast<double>(sampled);
    }
    return inspected + point.pr * static_cast<double>(lot);
}

RectifyingPoint rectifying_point(const SamplingPlan& plan, ModelKind kind, std::int64_t lot, double quality) {
    if (kind == ModelKind::hypergeometric || !lot_holds_plan(plan, lot))
        return RectifyingPoint{NaN, NaN, NaN, NaN};
    const OperatingPoint point = operating_point(plan, kind, quality);
    return RectifyingPoint{point.pa, average_outgoing_quality(plan, point, lot, quality),
                           average_total_inspection(plan, point, lot), point.asn};
}

RectifyingPoint rectifying_point_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives) {
    if (!lot_holds_plan(plan, lot) || defectives < 0 || defectives > lot)
        return RectifyingPoint{NaN, NaN, NaN, NaN};
    const OperatingPoint point = operating_point_in_lot(plan, lot, defectives);
    return RectifyingPoint{point.pa, average_outgoing_quality_in_lot(point, lot, defectives),
                           average_total_inspection(plan, point, lot), point.asn};
}

}  // namespace varnoke::exact
