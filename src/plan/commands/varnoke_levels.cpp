#include "plan/commands/varnoke_levels.hpp"

#include <string_view>
#include <utility>

#include "numerics/fixed_effort/quality_levels.hpp"
#include "numerics/fixed_effort/status.hpp"
#include "numerics/fixed_effort/yield_range.hpp"

namespace varnoke::plan {

namespace {

// One note per distinct message of one level, repeats counted: a level's
// search can meet the iteration limit at each of its up to 32 evaluations.
void add_notes(const fixed_effort::NumericsStatus& status, const std::string& context, NumericsNotes& notes) {
    std::vector<std::pair<std::string_view, int>> counted;
    fixed_effort::for_each_message(status, [&counted](std::string_view text) {
        if (!counted.empty() && counted.back().first == text) {
            ++counted.back().second;
        } else {
            counted.emplace_back(text, 1);
        }
    });
    for (const auto& [text, times] : counted) {
        notes.push_back(context + ": " + std::string(text) +
                        (times > 1 ? " (" + std::to_string(times) + " times)" : ""));
    }
}

}  // namespace

PercentLevels varnoke_levels(std::int64_t n, std::int64_t ac, double acceptance_yield, double rejection_yield,
                             NumericsNotes& notes) {
    const auto n32 = static_cast<std::int32_t>(n);
    const auto ac32 = static_cast<std::int32_t>(ac);
    const std::string name = "n=" + std::to_string(n) + ", ac=" + std::to_string(ac);
    PercentLevels levels;
    const fixed_effort::NumericsResult aql = fixed_effort::AQL(n32, ac32, acceptance_yield);
    levels.aql = aql.value;
    add_notes(aql.status, "AQL of " + name, notes);
    const fixed_effort::NumericsResult iql = fixed_effort::IQL(n32, ac32);
    levels.iql = iql.value;
    add_notes(iql.status, "IQL of " + name, notes);
    const fixed_effort::NumericsResult uql = fixed_effort::UQL(n32, ac32, rejection_yield);
    levels.uql = uql.value;
    add_notes(uql.status, "UQL of " + name, notes);
    return levels;
}

std::optional<PercentLevels> varnoke_levels_of(const exact::SamplingPlan& plan, const exact::Model& model,
                                               std::optional<double> yield, NumericsNotes& notes) {
    if (!yield || model.kind != exact::ModelKind::binomial || plan.stages.size() != 1 ||
        plan.stages[0].n > VARNOKE_MAX_COUNT)
        return std::nullopt;
    if (!(*yield >= fixed_effort::LOWEST_YIELD_FRACTION && *yield <= fixed_effort::HIGHEST_YIELD_FRACTION))
        return std::nullopt;
    return varnoke_levels(plan.stages[0].n, plan.stages[0].ac, *yield, *yield, notes);
}

}  // namespace varnoke::plan
