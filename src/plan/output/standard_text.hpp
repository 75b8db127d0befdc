// The text of the standard command: the lot's code letter, then each plan
// as the table prints it, the notes of the look-up (an arrow followed, the
// single plan instead of the double, 100 % inspection, the reduced plan's
// rule), the plan in curve's notation, its levels and Pa at the AQL.
#pragma once

#include <vector>

#include "plan/commands/standard.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_standard_text(const StandardRequest& request, const std::vector<JudgedStandardPlan>& plans,
                         TextOutput& out);

}  // namespace varnoke::plan
