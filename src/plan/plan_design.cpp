#include "plan/plan_design.hpp"

#include "plan/acceptance_probability.hpp"

namespace varnoke::plan {

std::optional<Design> design_plan(const DesignRequest& request) {
    const double least_at_p1 = 1.0 - request.alpha;
    std::int32_t ac = 0;
    for (std::int32_t n = 1; n <= request.max_n; ++n) {
        double at_p1 = acceptance_probability(n, ac, request.p1);
        // ac = n always accepts, so the loop ends by n at the latest.
        while (at_p1 < least_at_p1) {
            ++ac;
            at_p1 = acceptance_probability(n, ac, request.p1);
        }
        const double at_p2 = acceptance_probability(n, ac, request.p2);
        if (at_p2 <= request.beta) {
            return Design{Plan{n, ac}, at_p1, at_p2};
        }
    }
    return std::nullopt;
}

}  // namespace varnoke::plan
