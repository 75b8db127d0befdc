// The text of `variables assess` and `variables design`.
#pragma once

#include "plan/commands/variables_assess.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_variables_assess_text(const VariablesAssessRequest& request, const VariablesJudgement& judgement,
                                 TextOutput& out);

void write_variables_design_text(const VariablesDesignRequest& request, const VariablesDesignResult& result,
                                 TextOutput& out);

}  // namespace varnoke::plan
