#include "numerics/exact/attributes/sampling_plan.hpp"

#include <algorithm>
#include <string>

#include "numerics/exact/domain.hpp"

namespace varnoke::exact {

std::int64_t cumulative_sample_size(const SamplingPlan& plan, std::size_t stages) {
    const std::size_t last = std::min(stages, plan.stages.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < last; ++i)
        total += plan.stages[i].n;
    return total;
}

bool lot_holds_plan(const SamplingPlan& plan, std::int64_t lot) {
    return !plan.stages.empty() && is_lot_size(lot) && cumulative_sample_size(plan) <= lot;
}

std::optional<std::string> broken_plan_rule(const SamplingPlan& plan) {
    return broken_plan_rule(plan, ModelKind::binomial);
}

std::optional<std::string> broken_plan_rule(const SamplingPlan& plan, ModelKind kind) {
    if (plan.stages.empty()) return "a plan has at least one stage";
    std::int64_t total = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        const std::string which = "stage " + std::to_string(i + 1);
        if (s.n < 1) return "the sample size of " + which + " must be at least 1";
        const bool last_stage = i + 1 == plan.stages.size();
        if (s.ac < 0 && (last_stage || s.ac != NO_ACCEPTANCE))
            return "the acceptance number of " + which +
                   (last_stage ? " must not be negative" : " must not be negative (# for none)");
        if (s.ac >= s.re)
            return "the acceptance number of " + which + " must be less than its rejection number";
        if (i > 0 && s.ac < plan.stages[i - 1].ac)
            return "the acceptance number of " + which + " must not be less than that of the stage before";
        if (i > 0 && s.re < plan.stages[i - 1].re)
            return "the rejection number of " + which + " must not be less than that of the stage before";
        // Checked before adding, so that the sum cannot overflow.
        if (s.n > INT64_MAX / 2 - total) return "the total sample size is too large";
        total += s.n;
        if (s.ac >= total && kind != ModelKind::poisson)
            return "the acceptance number of " + which + " must be less than the sample size up to it (" +
                   std::to_string(total) + ")";
    }
    const Stage& last = plan.stages.back();
    if (last.re != last.ac + 1)
        return "the rejection number of the last stage must be its acceptance number + 1";
    return std::nullopt;
}

}  // namespace varnoke::exact
