// The text of assess, and the judgement of a plan that design prints too:
// Pa at both points with what is required and whether it is met, and the
// plan's levels at the risks' yields.
#pragma once

#include "plan/commands/assess.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_judgement_text(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                          const Judgement& judgement, TextOutput& out);
// "The plan meets both points.", or the point it misses, or neither.
const char* verdict_text(const Judgement& judgement);

void write_assess_text(const AssessRequest& request, const Judgement& judgement, TextOutput& out);

}  // namespace varnoke::plan
