// The smallest single plan (n, then ac) that meets both points; the method
// and its argument are in plan_search.hpp.
#include <algorithm>
#include <cstdint>

#include "numerics/exact/attributes/search/detail/searches.hpp"

namespace varnoke::exact::detail {

Design search_single_plan(const DesignPoints& points, double alpha, double beta) {
    const double least_at_p1 = 1.0 - alpha;
    const std::int64_t limit = points.largest_sample();
    // No plan has n below n*, the smallest sample of the most powerful
    // test, so none has an ac below the smallest one that meets p1 at n*
    // (a plan (n, ac) that meets p1 meets it at n* <= n too): the search
    // starts there, and the search of each bound at n*.
    const std::int64_t n_star = smallest_most_powerful_sample(points, alpha, beta);
    if (n_star > limit) return Design{beyond_largest_sample(points), {}, 0.0, 0.0, -1, -1};
    const StageCount at_n_star = points.first(0, n_star);
    const std::int64_t first_ac =
        first_where(0, n_star - 1, [&](std::int64_t c) { return at_n_star.cdf(c) >= least_at_p1; });
    std::int64_t meets_p2_from = n_star;  // nmin of the previous ac
    std::int64_t fails_p1_from = n_star;  // nmax + 1 of the previous ac
    std::int64_t step_p2 = 1, step_p1 = 1;
    for (std::int64_t ac = first_ac; ac < limit; ++ac) {
        // n <= ac always accepts: it meets p1 and fails p2.
        const std::int64_t nmin = first_where(
            std::max(ac + 1, meets_p2_from), limit,
            [&](std::int64_t n) { return points.first(1, n).cdf(ac) <= beta; }, step_p2);
        if (nmin > limit) break;  // in a lot once ac reaches D2, or past the bound on the sample
        const std::int64_t nfail = first_where(
            std::max(ac + 1, fails_p1_from), limit,
            [&](std::int64_t n) { return points.first(0, n).cdf(ac) < least_at_p1; }, step_p1);
        if (nmin < nfail) {
            Design d;
            d.plan = SamplingPlan{{Stage{nmin, ac, ac + 1}}};
            return d;
        }
        // The bounds move by about 1/p per ac: start the next gallop there.
        step_p2 = std::max<std::int64_t>(1, (nmin - meets_p2_from) / 2);
        step_p1 = std::max<std::int64_t>(1, (std::min(nfail, limit) - fails_p1_from) / 2);
        meets_p2_from = nmin;
        fails_p1_from = std::min(nfail, limit);
    }
    Design d;
    d.status = beyond_largest_sample(points);
    return d;
}

}  // namespace varnoke::exact::detail
