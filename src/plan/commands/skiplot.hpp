// The skiplot command without its command line: the SkSP-2 plan's levels
// beside its reference plan's, and at a quality its Pa, the reference
// plan's, the fraction of lots inspected, the ASN per lot and, with the lot
// size, AOQ and ATI.
#pragma once

#include <functional>
#include <optional>

#include "numerics/exact/skiplot/skip_lot_sampling.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/quality_rows.hpp"
#include "plan/commands/rectifying.hpp"
#include "plan/requests/skiplot_request.hpp"

namespace varnoke::plan {

struct SkipLotValues {
    double percent = 0.0;
    std::optional<std::int64_t> defectives;  // D, in a lot
    exact::SkipLotPoint point;
    std::optional<RectifyingValues> rectifying;
};

SkipLotValues skiplot_values(const SkipLotRequest& request, double percent);

struct SkipLotResult {
    PercentLevels levels;            // of the skip-lot plan
    PercentLevels reference_levels;  // of the reference plan alone
    PercentAxis axis;
};

SkipLotResult compute_skiplot(const SkipLotRequest& request);

void for_each_skiplot_row(const SkipLotRequest& request, const SkipLotResult& result,
                          const std::function<void(const QualityRow&)>& visit);

}  // namespace varnoke::plan
