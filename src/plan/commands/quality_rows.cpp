#include "plan/commands/quality_rows.hpp"

#include <algorithm>

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 4;

}  // namespace

void for_each_quality_row(const std::vector<double>& at, const PercentAxis& axis,
                          std::vector<QualityRow> levels,
                          const std::function<void(const QualityRow&)>& visit) {
    if (!at.empty()) {
        for (const double p : at)
            visit(QualityRow{p, ""});
        return;
    }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const QualityRow& a, const QualityRow& b) { return a.percent < b.percent; });
    const int grid_rows = axis.ticks * ROWS_PER_TICK;
    const double step = axis.tick_step / ROWS_PER_TICK;
    std::size_t next_level = 0;
    for (int i = 0; i <= grid_rows; ++i) {
        const double percent = std::min(i * step, axis.max);
        while (next_level < levels.size() && levels[next_level].percent < percent)
            visit(levels[next_level++]);
        visit(QualityRow{percent, ""});
    }
    while (next_level < levels.size())
        visit(levels[next_level++]);
}

}  // namespace varnoke::plan
