#include "numerics/exact/sequential/sequential_plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/exact/domain.hpp"

namespace varnoke::exact {

bool is_sequential_design(double p1, double alpha, double p2, double beta) {
    return is_open_fraction(p1) && is_open_fraction(p2) && p1 < p2 && is_open_fraction(alpha) &&
           is_open_fraction(beta) && alpha + beta < 1.0;
}

SequentialPlan sequential_plan(double p1, double alpha, double p2, double beta) {
    SequentialPlan plan{p1, alpha, p2, beta, NaN, NaN, NaN, 0};
    if (!is_sequential_design(p1, alpha, p2, beta)) return plan;
    const double g1 = std::log(p2 / p1);
    const double g2 = std::log1p(-p1) - std::log1p(-p2);
    const double g = g1 + g2;
    plan.h1 = std::log((1.0 - alpha) / beta) / g;
    plan.h2 = std::log((1.0 - beta) / alpha) / g;
    plan.s = g2 / g;
    return plan;
}

std::int64_t acceptance_line_floor(const SequentialPlan& plan, std::int64_t n) {
    return static_cast<std::int64_t>(std::floor(plan.s * static_cast<double>(n) - plan.h1));
}

std::int64_t rejection_line_ceiling(const SequentialPlan& plan, std::int64_t n) {
    return static_cast<std::int64_t>(std::ceil(plan.s * static_cast<double>(n) + plan.h2));
}

double truncation_midpoint(const SequentialPlan& plan) {
    return plan.s * static_cast<double>(plan.truncation) + 0.5 * (plan.h2 - plan.h1);
}

std::int64_t truncation_acceptance_number(const SequentialPlan& plan) {
    const double mid = truncation_midpoint(plan);
    if (!(mid > 0.0)) return -1;
    // The largest whole count strictly below the midpoint.
    return static_cast<std::int64_t>(std::ceil(mid)) - 1;
}

std::int64_t acceptance_number(const SequentialPlan& plan, std::int64_t n) {
    if (n < 1 || (plan.truncation > 0 && n > plan.truncation)) return NO_NUMBER;
    const std::int64_t a =
        n == plan.truncation ? truncation_acceptance_number(plan) : acceptance_line_floor(plan, n);
    return a >= 0 ? std::min(a, n) : NO_NUMBER;
}

std::int64_t rejection_number(const SequentialPlan& plan, std::int64_t n) {
    if (n < 1 || (plan.truncation > 0 && n > plan.truncation)) return NO_NUMBER;
    const std::int64_t r =
        n == plan.truncation ? truncation_acceptance_number(plan) + 1 : rejection_line_ceiling(plan, n);
    return r <= n ? std::max<std::int64_t>(r, 0) : NO_NUMBER;
}

namespace {

// The first n >= 1 from `guess` on (moved down while the rule still holds
// before it) at which `holds(n)` is true; `holds` turns true once and stays.
template <class Holds>
std::int64_t first_from(double guess, Holds holds) {
    if (!std::isfinite(guess)) return -1;
    std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(guess)));
    while (n > 1 && holds(n - 1))
        --n;
    while (!holds(n))
        ++n;
    return n;
}

}  // namespace

std::int64_t first_acceptance(const SequentialPlan& plan) {
    if (!(plan.s > 0.0)) return -1;
    return first_from(plan.h1 / plan.s, [&](std::int64_t n) { return acceptance_line_floor(plan, n) >= 0; });
}

std::int64_t first_rejection(const SequentialPlan& plan) {
    if (!(plan.s < 1.0)) return -1;
    return first_from(plan.h2 / (1.0 - plan.s),
                      [&](std::int64_t n) { return rejection_line_ceiling(plan, n) <= n; });
}

std::int64_t first_decision(const SequentialPlan& plan) {
    const std::int64_t a = first_acceptance(plan), r = first_rejection(plan);
    if (a < 0 || r < 0) return -1;
    return std::min(a, r);
}

PathOutcome sequential_path_decision(const SequentialPlan& plan, const std::vector<bool>& items) {
    PathOutcome outcome;
    for (const bool nonconforming : items) {
        if (plan.truncation > 0 && outcome.items >= plan.truncation) break;
        ++outcome.items;
        if (nonconforming) ++outcome.count;
        const std::int64_t n = outcome.items;
        if (n == plan.truncation) {
            outcome.decision = outcome.count <= truncation_acceptance_number(plan) ? PathDecision::accept
                                                                                   : PathDecision::reject;
            return outcome;
        }
        if (outcome.count <= acceptance_line_floor(plan, n)) {
            outcome.decision = PathDecision::accept;
            return outcome;
        }
        if (outcome.count >= rejection_line_ceiling(plan, n)) {
            outcome.decision = PathDecision::reject;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace varnoke::exact
