#include "plan/commands/rectifying.hpp"

#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"
#include "numerics/exact/attributes/rectifying_sampling.hpp"

namespace varnoke::plan {

RectifyingValues rectifying_values(const exact::SamplingPlan& plan, std::int64_t lot, const Evaluation& e) {
    const double aoq = e.defectives ? exact::average_outgoing_quality_in_lot(e.point, lot, *e.defectives)
                                    : exact::average_outgoing_quality(plan, e.point, lot, e.percent / 100.0);
    return RectifyingValues{100.0 * aoq, exact::average_total_inspection(plan, e.point, lot)};
}

PlanAoql plan_aoql(const exact::SamplingPlan& plan, const exact::Model& model, std::int64_t lot) {
    const exact::AverageOutgoingQualityLimit l = exact::average_outgoing_quality_limit(plan, model.kind, lot);
    return PlanAoql{100.0 * l.aoql, 100.0 * l.quality, l.defectives};
}

}  // namespace varnoke::plan
