#include "plan/pictures/plan_legend.hpp"

#include <algorithm>
#include <cstdint>

namespace varnoke::plan {

std::string legend_name(const exact::SamplingPlan& plan, const std::string& label) {
    if (plan.stages.size() <= 2) return label;
    const exact::Stage& first = plan.stages.front();
    const exact::Stage& last = plan.stages.back();
    const bool same = std::all_of(plan.stages.begin(), plan.stages.end(),
                                  [&](const exact::Stage& s) { return s.n == first.n; });
    std::int64_t units = 0;
    for (const exact::Stage& s : plan.stages)
        units += s.n;
    const std::string samples =
        same ? std::to_string(plan.stages.size()) + " samples of " + std::to_string(first.n)
             : std::to_string(plan.stages.size()) + " stages of " + std::to_string(units) + " units in all";
    return samples + ", last Ac " + std::to_string(last.ac) + ", Re " + std::to_string(last.re);
}

}  // namespace varnoke::plan
