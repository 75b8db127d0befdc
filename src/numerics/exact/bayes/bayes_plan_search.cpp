#include "numerics/exact/bayes/bayes_plan_search.hpp"
#include "numerics/exact/domain.hpp"

#include <cmath>

namespace varnoke::exact {

BayesPlan bayes_evidence(const BayesPlanProblem& problem, const BetaRegions& prior, std::int64_t n,
                         std::int64_t d) {
    BayesPlan plan;
    plan.n = n;
    plan.c = d;
    plan.posterior = beta_regions(problem.prior.a + static_cast<double>(d),
                                  problem.prior.b + static_cast<double>(n - d), problem.aql, problem.rql);
    plan.log_bayes_factors = log_bayes_factors(prior, plan.posterior);
    return plan;
}

BayesPlanSearch bayes_plans(const BayesPlanProblem& problem) {
    BayesPlanSearch search;
    const BetaShape& s = problem.prior;
    if (!(s.a > 0.0 && s.b > 0.0 && std::isfinite(s.a) && std::isfinite(s.b)) ||
        !(problem.aql > 0.0 && problem.aql < problem.rql && problem.rql < 1.0)) {
        search.status = SearchStatus::points_out_of_range;
        return search;
    }
    if (std::isnan(problem.log_bayes_factor) || problem.max_n < 1 || problem.max_c < 0) {
        search.status = SearchStatus::points_out_of_range;
        return search;
    }
    search.prior = beta_regions(s.a, s.b, problem.aql, problem.rql);
    const auto reaches = [&](const BayesPlan& plan) {
        return plan.log_bayes_factors.below_rql >= problem.log_bayes_factor;
    };
    for (std::int64_t c = 0; c <= problem.max_c && c + 1 <= problem.max_n; ++c) {
        BayesPlan best = bayes_evidence(problem, search.prior, problem.max_n, c);
        if (!reaches(best)) break;
        // The smallest n in [c + 1, max_n] that reaches K: reaches(high) holds.
        std::int64_t low = c + 1, high = problem.max_n;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            BayesPlan at = bayes_evidence(problem, search.prior, middle, c);
            if (reaches(at)) {
                high = middle;
                best = at;
            } else {
                low = middle + 1;
            }
        }
        if (best.n != high) best = bayes_evidence(problem, search.prior, high, c);
        search.plans.push_back(best);
    }
    if (search.plans.empty()) search.status = SearchStatus::evidence_not_reached;
    return search;
}

}  // namespace varnoke::exact
