// The text of `standard --variables`: the lot's code letter, then each plan as
// the table gives it (n and k, or n and M), its rule of acceptance, the other
// form of the same plan, the notes of the look-up, the plan as the variables
// commands read it, its levels and Pa at the AQL.
#pragma once

#include <string>
#include <vector>

#include "plan/commands/variables_standard.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

// The notes of the look-up of one plan, a sentence each, as the text prints
// them under the plan and the JSON document carries them ("table_notes").
std::vector<std::string> variables_standard_notes(const VariablesStandardRequest& request,
                                                  const JudgedVariablesPlan& plan);

void write_variables_standard_text(const VariablesStandardRequest& request,
                                   const std::vector<JudgedVariablesPlan>& plans, TextOutput& out);

}  // namespace varnoke::plan
