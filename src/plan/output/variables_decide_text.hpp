// The text of `variables decide`.
#pragma once

#include "plan/commands/variables_decide.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_variables_decide_text(const VariablesDecideRequest& request, const VariablesDecision& decision,
                                 TextOutput& out);

}  // namespace varnoke::plan
