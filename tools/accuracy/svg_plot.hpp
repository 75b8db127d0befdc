// docs/accuracy.svg: the largest error of the levels against n, on log-log
// axes, as plain SVG.
#pragma once

#include <cstdio>

#include "accuracy_tally.hpp"
#include "report_context.hpp"

namespace varnoke::accuracy {

// False when a write failed.
bool write_error_plot(const AccuracyTally& tally, const ReportContext& context, std::FILE* out);

}  // namespace varnoke::accuracy
