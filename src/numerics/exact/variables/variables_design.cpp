#include "numerics/exact/variables/variables_design.hpp"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/detail/normal.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"

namespace varnoke::exact {

static_assert(MAX_VARIABLES_SAMPLE == 100'000, "search_refusal names the largest sample by variables");

namespace {

std::int64_t smallest_sample(const VariablesDesignProblem& problem) {
    return problem.two_limits && problem.sigma == Sigma::unknown ? 3 : 2;
}

struct KRange {
    double low;
    double high;
};

// Where k is sought: |k| <= MAX_ACCEPTABILITY_CONSTANT, and with two limits
// and sigma unknown within the estimate's support, beyond which M is 0.
KRange k_range(const VariablesDesignProblem& problem, std::int64_t n) {
    KRange range{-MAX_ACCEPTABILITY_CONSTANT, MAX_ACCEPTABILITY_CONSTANT};
    if (problem.two_limits && problem.sigma == Sigma::unknown) {
        const double edge = estimate_support_edge(n, problem.sigma);
        range.low = std::max(range.low, -edge);
        range.high = std::min(range.high, edge);
    }
    return range;
}

// The k where the falling f(k) = Pa - target changes sign, taken at the end
// of the final bracket where f >= 0 (meets = true: the largest k with
// Pa >= target) or f <= 0 (meets = false: the smallest k with Pa <= target).
template <class F>
double sign_change(F f, double low, double high, double f_low, double f_high, bool at_least) {
    std::uintmax_t iterations = 200;
    const auto bracket = boost::math::tools::toms748_solve(
        f, low, high, f_low, f_high, boost::math::tools::eps_tolerance<double>(50), iterations, policy());
    const double first = bracket.first;
    const double second = bracket.second;
    if (at_least) return f(second) >= 0.0 ? second : first;
    return f(first) <= 0.0 ? first : second;
}

}  // namespace

SearchStatus variables_design_domain(const VariablesDesignProblem& problem) {
    if (!is_open_fraction(problem.p1) || !is_open_fraction(problem.p2)) return SearchStatus::points_out_of_range;
    if (!(problem.p1 < problem.p2)) return SearchStatus::points_not_increasing;
    if (!is_risk(problem.alpha) || !is_risk(problem.beta)) return SearchStatus::risks_out_of_range;
    if (!is_fraction(problem.upper_share)) return SearchStatus::points_out_of_range;
    return SearchStatus::found;
}

VariablesOc design_oc(const VariablesDesignProblem& problem, std::int64_t n, double k) {
    const VariablesPlan plan{n, k, problem.sigma};
    if (problem.two_limits) return two_limit_oc(plan, problem.upper_share);
    return VariablesOc{plan, false, TwoLimitRule{}, 0.5};
}

KInterval acceptable_constants(const VariablesDesignProblem& problem, std::int64_t n) {
    KInterval interval;
    if (variables_design_domain(problem) != SearchStatus::found || n < smallest_sample(problem) ||
        n > MAX_VARIABLES_SAMPLE)
        return interval;
    const KRange range = k_range(problem, n);
    const auto producer = [&](double k) {
        return acceptance_probability(design_oc(problem, n, k), problem.p1) - (1.0 - problem.alpha);
    };
    const auto consumer = [&](double k) {
        return acceptance_probability(design_oc(problem, n, k), problem.p2) - problem.beta;
    };
    // k1: the largest k with Pa(p1) >= 1 - alpha.
    const double f1_low = producer(range.low);
    const double f1_high = producer(range.high);
    if (!(f1_low >= 0.0)) return interval;
    const double k1 = f1_high >= 0.0 ? range.high : sign_change(producer, range.low, range.high, f1_low, f1_high, true);
    // k2: the smallest k with Pa(p2) <= beta.
    const double f2_low = consumer(range.low);
    const double f2_high = consumer(range.high);
    if (!(f2_high <= 0.0)) return interval;
    const double k2 = f2_low <= 0.0 ? range.low : sign_change(consumer, range.low, range.high, f2_low, f2_high, false);
    interval.k_low = k2;
    interval.k_high = k1;
    interval.meets = k2 <= k1;
    return interval;
}

FormulaPlan formula_plan(const VariablesDesignProblem& problem) {
    FormulaPlan plan;
    if (variables_design_domain(problem) != SearchStatus::found) {
        plan.n_raw = plan.k = plan.pa_at_p1 = plan.pa_at_p2 = NaN;
        return plan;
    }
    const double z_alpha = detail::upper_quantile(problem.alpha);
    const double z_beta = detail::upper_quantile(problem.beta);
    const double z1 = detail::upper_quantile(problem.p1);
    const double z2 = detail::upper_quantile(problem.p2);
    const double root_n = (z_alpha + z_beta) / (z1 - z2);
    plan.k = (z1 * z_beta + z2 * z_alpha) / (z_alpha + z_beta);
    plan.n_raw = root_n * root_n;
    if (problem.sigma == Sigma::unknown) plan.n_raw *= 1.0 + 0.5 * plan.k * plan.k;
    if (!(plan.n_raw <= static_cast<double>(problem.largest_sample))) {
        plan.n = 0;
        plan.pa_at_p1 = plan.pa_at_p2 = NaN;
        return plan;
    }
    plan.n = std::max(smallest_sample(problem), static_cast<std::int64_t>(std::ceil(plan.n_raw)));
    const VariablesOc oc = design_oc(problem, plan.n, plan.k);
    plan.pa_at_p1 = acceptance_probability(oc, problem.p1);
    plan.pa_at_p2 = acceptance_probability(oc, problem.p2);
    return plan;
}

VariablesDesign design_variables_plan(const VariablesDesignProblem& problem) {
    VariablesDesign design;
    design.status = variables_design_domain(problem);
    if (design.status != SearchStatus::found) return design;
    const std::int64_t first = smallest_sample(problem);
    const std::int64_t last = std::min(problem.largest_sample, MAX_VARIABLES_SAMPLE);
    const auto meets = [&](std::int64_t n) { return acceptable_constants(problem, n).meets; };

    // A first guess near the answer.
    std::int64_t guess = first;
    if (problem.two_limits) {
        VariablesDesignProblem one_limit = problem;
        one_limit.two_limits = false;
        const VariablesDesign single = design_variables_plan(one_limit);
        if (single.status == SearchStatus::found) guess = single.plan.n;
    } else {
        const FormulaPlan formula = formula_plan(problem);
        if (formula.n > 0) guess = formula.n;
    }
    guess = std::clamp(guess, first, last);

    // below < answer <= above, by galloping away from the guess.
    std::int64_t below = first - 1;
    std::int64_t above = 0;
    if (meets(guess)) {
        above = guess;
        for (std::int64_t step = 1;; step *= 2) {
            const std::int64_t n = above - step;
            if (n < first) break;
            if (!meets(n)) {
                below = n;
                break;
            }
            above = n;
        }
    } else {
        below = guess;
        for (std::int64_t step = 1;; step *= 2) {
            const std::int64_t n = std::min(last, below + step);
            if (meets(n)) {
                above = n;
                break;
            }
            if (n == last) {
                design.status = SearchStatus::sample_beyond_limit;
                return design;
            }
            below = n;
        }
    }
    while (above - below > 1) {
        const std::int64_t mid = below + (above - below) / 2;
        if (meets(mid)) {
            above = mid;
        } else {
            below = mid;
        }
    }
    const KInterval interval = acceptable_constants(problem, above);
    design.plan = VariablesPlan{above, interval.k_high, problem.sigma};
    design.k_low = interval.k_low;
    design.k_high = interval.k_high;
    design.m_low = estimated_fraction(interval.k_high, above, problem.sigma);
    design.m_high = estimated_fraction(interval.k_low, above, problem.sigma);
    const VariablesOc oc = design_oc(problem, above, interval.k_high);
    design.pa_at_p1 = acceptance_probability(oc, problem.p1);
    design.pa_at_p2 = acceptance_probability(oc, problem.p2);
    return design;
}

}  // namespace varnoke::exact
