#include "numerics/exact/skiplot/skip_lot_sampling.hpp"

#include <cmath>

#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

bool skipping_defined(double f, std::int64_t i) {
    return f > 0.0 && f <= 1.0 && i >= 1;
}

}  // namespace

SkipLotPoint skip_lot_from_reference(double f, std::int64_t i, const OperatingPoint& reference) {
    if (!skipping_defined(f, i) || !is_fraction(reference.pa)) return SkipLotPoint{NaN, NaN, NaN, NaN, NaN};
    const double p = reference.pa;
    const double chain = std::pow(p, static_cast<double>(i));  // P^i: i acceptances in a row
    const double skipped = (1.0 - f) * chain;
    const double inspected = f / (f + skipped);
    return SkipLotPoint{(f * p + skipped) / (f + skipped), p, inspected, inspected * reference.asn,
                        reference.asn};
}

SkipLotPoint skip_lot_point(const SkipLotPlan& plan, const Model& model, double quality) {
    return skip_lot_from_reference(plan.f, plan.i, operating_point(plan.reference, model, quality));
}

SkipLotRectifying skip_lot_rectifying(const SkipLotPlan& plan, const Model& model, std::int64_t lot,
                                      double quality) {
    if (model.kind == ModelKind::hypergeometric) lot = model.lot;
    if (!lot_holds_plan(plan.reference, lot)) return SkipLotRectifying{NaN, NaN};
    const OperatingPoint reference = operating_point(plan.reference, model, quality);
    const SkipLotPoint point = skip_lot_from_reference(plan.f, plan.i, reference);
    double incoming = quality, reference_aoq;
    if (model.kind == ModelKind::hypergeometric) {
        const std::int64_t d = defectives_in_lot(quality, lot);
        incoming = static_cast<double>(d) / static_cast<double>(lot);
        reference_aoq = average_outgoing_quality_in_lot(reference, lot, d);
    } else {
        reference_aoq = average_outgoing_quality(plan.reference, reference, lot, quality);
    }
    const double share = point.fraction_inspected;
    return SkipLotRectifying{(1.0 - share) * incoming + share * reference_aoq,
                             share * average_total_inspection(plan.reference, reference, lot)};
}

}  // namespace varnoke::exact
