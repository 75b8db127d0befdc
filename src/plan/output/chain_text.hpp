// The text and the CSV of `chain`, and the text of `chain design`.
#pragma once

#include "plan/commands/chain.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_chain_text(const ChainRequest& request, const ChainResult& result, TextOutput& out);
void write_chain_csv(const ChainRequest& request, const ChainResult& result, TextOutput& out);
void write_chain_design_text(const ChainDesignRequest& request, const ChainDesignResult& result,
                             TextOutput& out);

}  // namespace varnoke::plan
