// The text of the standard command: the lot's code letter, then each plan
// as the table prints it, the notes of the look-up (an arrow followed, the
// single plan instead of the double, 100 % inspection, the reduced plan's
// rule), the plan in curve's notation, its levels and Pa at the AQL.
#pragma once

#include <string>
#include <vector>

#include "plan/commands/standard.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

// The notes of the look-up of one plan, a sentence each, as the text prints
// them under the plan and the JSON document carries them ("table_notes").
std::vector<std::string> standard_plan_notes(const StandardRequest& request, const JudgedStandardPlan& plan);

void write_standard_text(const StandardRequest& request, const std::vector<JudgedStandardPlan>& plans,
                         TextOutput& out);

}  // namespace varnoke::plan
