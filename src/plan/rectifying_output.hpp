// What the curve command adds for rectifying inspection when it knows the lot
// size (--lot N, or --lot-size N for the binomial and Poisson models): AOQ and
// ATI at every row, the AOQL of every plan, and the pictures of AOQ, ATI and
// ASN against the quality.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"
#include "plan/curve.hpp"
#include "plan/text_output.hpp"

namespace varnoke::plan {

struct RectifyingValues {
    double aoq_percent = 0.0;  // percent nonconforming going out (Poisson: per 100 units)
    double ati = 0.0;          // units inspected per lot
};

// At an evaluation of `plan` under `model` for lots of `lot` units.
RectifyingValues rectifying_values(const exact::SamplingPlan& plan, const exact::Model& model,
                                   std::int64_t lot, const Evaluation& evaluation);

struct PlanAoql {
    double percent = 0.0;
    double at_percent = 0.0;
    std::int64_t defectives = -1;  // in a lot
};
PlanAoql plan_aoql(const exact::SamplingPlan& plan, const exact::Model& model, std::int64_t lot);

enum class RectifyingPicture { aoq, ati, asn };

// An SVG picture of one quantity against the quality for every plan of the
// request (which has a lot size); the AOQ picture marks each plan's AOQL.
void write_rectifying_svg(TextOutput& out, const CurveRequest& request, const CurveLevels& levels,
                          RectifyingPicture picture);

}  // namespace varnoke::plan
