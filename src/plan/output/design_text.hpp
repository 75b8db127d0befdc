// The text of design: the plan found and its judgement, or the plan of least
// inspection with its ATI, Pa and AOQL.
#pragma once

#include "plan/commands/design.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

// For a design that found its plan.
void write_two_point_design_text(const TwoPointDesignRequest& request, const TwoPointDesign& design,
                                 TextOutput& out);
void write_least_inspection_text(const LeastInspectionRequest& request, const LeastInspectionResult& design,
                                 TextOutput& out);

}  // namespace varnoke::plan
