// docs/accuracy.md: the tables of the accuracy report.
#pragma once

#include <cstdio>

#include "accuracy_tally.hpp"
#include "report_context.hpp"

namespace varnoke::accuracy {

// False when a write failed.
bool write_markdown_report(const AccuracyTally& tally, const ReportContext& context, std::FILE* out);

}  // namespace varnoke::accuracy
