// The text and the CSV of `sequential design` and `sequential curve`: the
// plan's lines and truncation, the table of acceptance and rejection
// numbers by n, the exact figures of the truncated plan beside Wald's at
// both points (design) or at each quality (curve), the levels and the
// sample path's decision.
#pragma once

#include "plan/commands/sequential.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_sequential_design_text(const SequentialRequest& request, const SequentialResult& result,
                                  TextOutput& out);
void write_sequential_curve_text(const SequentialRequest& request, const SequentialResult& result,
                                 TextOutput& out);
// design: n,accept,reject for every n up to n0; curve: the table of qualities.
void write_sequential_csv(const SequentialRequest& request, const SequentialResult& result, TextOutput& out);

// "accepted at n = 57 with 1 nonconforming", "undecided after 12 items (2 nonconforming)".
std::string path_sentence(const exact::PathOutcome& outcome);

}  // namespace varnoke::plan
