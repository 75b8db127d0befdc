// The text of `standard --scheme-oc`: the two plans, the rules, the scheme's
// levels beside the plans', the table of the scheme at each quality, and the
// single plan with the scheme's two risk points; the table as CSV.
#pragma once

#include "plan/commands/scheme_oc.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_scheme_oc_text(const SchemeOcRequest& request, const SchemeOcResult& result, TextOutput& out);
void write_scheme_oc_csv(const SchemeOcRequest& request, const SchemeOcResult& result, TextOutput& out);

}  // namespace varnoke::plan
