#include "plan/oc_table.hpp"

#include <algorithm>
#include <cstddef>

#include "plan/acceptance_probability.hpp"

namespace varnoke::plan {

namespace {

OcRow row_at(const std::vector<Plan>& plans, double percent, std::string level) {
    OcRow row;
    row.percent = percent;
    row.level = std::move(level);
    for (const Plan& plan : plans) {
        row.acceptance.push_back(acceptance_probability(plan.n, plan.ac, percent / 100.0));
    }
    return row;
}

}  // namespace

std::vector<OcRow> oc_rows(const std::vector<Plan>& plans, const std::vector<QualityLevels>& levels,
                           const PercentAxis& axis, int rows_per_tick) {
    std::vector<OcRow> rows;
    const int grid_rows = axis.ticks * rows_per_tick;
    const double step = axis.tick_step / rows_per_tick;
    for (int i = 0; i <= grid_rows; ++i) {
        // i * step rather than a running sum, so that the ticks fall on round values.
        rows.push_back(row_at(plans, std::min(i * step, axis.max), ""));
    }
    for (std::size_t j = 0; j < plans.size(); ++j) {
        const std::string name = plan_name(plans[j]);
        rows.push_back(row_at(plans, levels[j].aql, "AQL of " + name));
        rows.push_back(row_at(plans, levels[j].iql, "IQL of " + name));
        rows.push_back(row_at(plans, levels[j].uql, "UQL of " + name));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OcRow& a, const OcRow& b) { return a.percent < b.percent; });
    return rows;
}

}  // namespace varnoke::plan
