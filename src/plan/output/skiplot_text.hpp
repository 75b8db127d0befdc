// The text and the CSV of `skiplot`.
#pragma once

#include "plan/commands/skiplot.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_skiplot_text(const SkipLotRequest& request, const SkipLotResult& result, TextOutput& out);
void write_skiplot_csv(const SkipLotRequest& request, const SkipLotResult& result, TextOutput& out);

}  // namespace varnoke::plan
