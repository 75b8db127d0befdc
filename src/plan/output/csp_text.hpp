// The text and the CSV of `csp` and of `csp design`.
#pragma once

#include "plan/commands/csp.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_csp_text(const CspRequest& request, const CspResult& result, TextOutput& out);
void write_csp_csv(const CspRequest& request, const CspResult& result, TextOutput& out);
void write_csp_design_text(const CspDesignRequest& request, const CspDesignResult& result, TextOutput& out);
// One row a sampling fraction: f, i, the AOQL and where it is reached; a
// fraction for which no i reaches the AOQL has those fields empty.
void write_csp_design_csv(const CspDesignRequest& request, const CspDesignResult& result, TextOutput& out);

// "CSP-1, i = 38, f = 1/10" (and ", k = 5" for CSP-2 with its own window).
std::string csp_label(const exact::ContinuousPlan& plan);

}  // namespace varnoke::plan
