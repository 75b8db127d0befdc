#include "numerics/exact/schemes/switching_scheme.hpp"

#include "numerics/exact/falling_oc_levels.hpp"

#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

bool valid_rules(const SwitchingRules& r) {
    return r.window >= 2 && r.accepted_to_return >= 1 && r.discontinue_after >= 1 && r.window <= 1000 &&
           r.accepted_to_return <= 1000 && r.discontinue_after <= 100000;
}

bool valid_step(const SchemeStep& s) {
    return is_fraction(s.accept) && is_fraction(s.reject) && std::fabs(s.accept + s.reject - 1.0) <= 1e-9 &&
           s.asn >= 0.0 && std::isfinite(s.asn);
}

SchemePoint undefined_point() {
    return SchemePoint{NaN, NaN, NaN, NaN, NaN, NaN};
}

// The state indices: clean 0, r_k 1 + k, t_j window + j.
int clean() {
    return 0;
}
int rejected_ago(int k) {
    return 1 + k;
}
int accepted_run(const SwitchingRules& r, int j) {
    return r.window + j;
}

// The transition matrix, row-major: P[from * n + to].
std::vector<double> transitions(const SchemeStep& normal, const SchemeStep& tightened,
                                const SwitchingRules& r) {
    const int n = scheme_state_count(r);
    std::vector<double> p(static_cast<std::size_t>(n * n), 0.0);
    const auto add = [&](int from, int to, double probability) {
        p[static_cast<std::size_t>(from * n + to)] += probability;
    };
    add(clean(), clean(), normal.accept);
    add(clean(), rejected_ago(0), normal.reject);
    for (int k = 0; k <= r.window - 2; ++k) {
        add(rejected_ago(k), k + 1 <= r.window - 2 ? rejected_ago(k + 1) : clean(), normal.accept);
        add(rejected_ago(k), accepted_run(r, 0), normal.reject);
    }
    for (int j = 0; j < r.accepted_to_return; ++j) {
        add(accepted_run(r, j), j + 1 < r.accepted_to_return ? accepted_run(r, j + 1) : clean(),
            tightened.accept);
        add(accepted_run(r, j), accepted_run(r, 0), tightened.reject);
    }
    return p;
}

// GTH: the states are eliminated from the last to the first of `order`;
// each elimination folds the state's transitions into the others, with the
// probability of leaving it for the states still there summed directly
// (never as 1 minus the probability of staying).
std::vector<double> stationary(std::vector<double> p, int n, const std::vector<int>& order) {
    // Permute so that order[0] is index 0.
    std::vector<double> a(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[static_cast<std::size_t>(i * n + j)] = p[static_cast<std::size_t>(
                order[static_cast<std::size_t>(i)] * n + order[static_cast<std::size_t>(j)])];
    const auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i * n + j)]; };
    for (int k = n - 1; k >= 1; --k) {
        double leave = 0.0;
        for (int j = 0; j < k; ++j)
            leave += at(k, j);
        if (!(leave > 0.0)) return {};
        for (int i = 0; i < k; ++i)
            at(i, k) /= leave;
        for (int i = 0; i < k; ++i) {
            const double via = at(i, k);
            if (via == 0.0) continue;
            for (int j = 0; j < k; ++j)
                at(i, j) += via * at(k, j);
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n), 0.0);
    x[0] = 1.0;
    double total = 1.0;
    for (int j = 1; j < n; ++j) {
        double s = 0.0;
        for (int i = 0; i < j; ++i)
            s += x[static_cast<std::size_t>(i)] * at(i, j);
        x[static_cast<std::size_t>(j)] = s;
        total += s;
    }
    std::vector<double> pi(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        pi[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] =
            x[static_cast<std::size_t>(i)] / total;
    return pi;
}

// Expected lots from the start until discontinuation.
double lots_until_discontinued(const SchemeStep& normal, const SchemeStep& tightened,
                               const SwitchingRules& r) {
    const double q = normal.reject;
    if (!(q > 0.0)) return INF;
    // A normal period: lots to the first rejection (1/q), then at most
    // window - 1 lots, in which a rejection switches; window - 1 acceptances
    // start it again.
    const double survive = -std::expm1(static_cast<double>(r.window - 1) * std::log1p(-q));  // 1 - p^(w-1)
    const double normal_period = 1.0 / q + 1.0 / (q * survive);
    // A tightened spell, lot by lot: the run of acceptances j after m lots.
    std::vector<double> run(static_cast<std::size_t>(r.accepted_to_return), 0.0);
    run[0] = 1.0;
    double spell = 0.0;
    for (int m = 1; m <= r.discontinue_after; ++m) {
        std::vector<double> next(run.size(), 0.0);
        double returned = 0.0;
        for (std::size_t j = 0; j < run.size(); ++j) {
            next[0] += run[j] * tightened.reject;
            if (j + 1 < run.size())
                next[j + 1] += run[j] * tightened.accept;
            else
                returned += run[j] * tightened.accept;
        }
        spell += static_cast<double>(m) * returned;
        run = std::move(next);
    }
    double discontinued = 0.0;
    for (double x : run)
        discontinued += x;
    spell += static_cast<double>(r.discontinue_after) * discontinued;
    if (!(discontinued > 0.0)) return INF;
    return (normal_period + spell) / discontinued;
}

}  // namespace

int scheme_state_count(const SwitchingRules& rules) {
    return rules.window + rules.accepted_to_return;
}

bool scheme_state_is_normal(const SwitchingRules& rules, int state) {
    return state >= 0 && state < rules.window;
}

std::vector<double> scheme_state_probabilities(const SchemeStep& normal, const SchemeStep& tightened,
                                               const SwitchingRules& rules) {
    if (!valid_rules(rules) || !valid_step(normal) || !valid_step(tightened)) return {};
    const int n = scheme_state_count(rules);
    std::vector<double> pi(static_cast<std::size_t>(n), 0.0);
    // Where a state holds the chain for ever, it has all of it: normal
    // inspection that rejects nothing, tightened inspection that accepts
    // nothing (entered, as normal inspection then rejects).
    if (normal.reject == 0.0) {
        pi[static_cast<std::size_t>(clean())] = 1.0;
        return pi;
    }
    if (tightened.accept == 0.0) {
        pi[static_cast<std::size_t>(accepted_run(rules, 0))] = 1.0;
        return pi;
    }
    // Eliminated last first: the window states r_k (unreachable when normal
    // inspection accepts nothing), then clean, then the tightened runs down
    // to t_0, which every state reaches.
    std::vector<int> order;
    for (int j = 0; j < rules.accepted_to_return; ++j)
        order.push_back(accepted_run(rules, j));
    order.push_back(clean());
    for (int k = 0; k <= rules.window - 2; ++k)
        order.push_back(rejected_ago(k));
    return stationary(transitions(normal, tightened, rules), n, order);
}

SchemePoint scheme_point(const SchemeStep& normal, const SchemeStep& tightened, const SwitchingRules& rules) {
    const std::vector<double> pi = scheme_state_probabilities(normal, tightened, rules);
    if (pi.empty()) return undefined_point();
    SchemePoint point;
    for (int s = 0; s < scheme_state_count(rules); ++s) {
        const double w = pi[static_cast<std::size_t>(s)];
        const SchemeStep& step = scheme_state_is_normal(rules, s) ? normal : tightened;
        point.pa += w * step.accept;
        point.pr += w * step.reject;
        point.asn += w * step.asn;
        (scheme_state_is_normal(rules, s) ? point.normal : point.tightened) += w;
    }
    point.lots_until_discontinued = lots_until_discontinued(normal, tightened, rules);
    return point;
}

SchemeStep scheme_step(const SamplingPlan& plan, ModelKind kind, double quality) {
    const OperatingPoint p = operating_point(plan, kind, quality);
    return SchemeStep{p.pa, p.pr, p.asn};
}

SchemePoint scheme_operating_point(const SchemePlans& plans, ModelKind kind, double quality,
                                   const SwitchingRules& rules) {
    if (kind == ModelKind::hypergeometric || plans.normal.stages.empty() || plans.tightened.stages.empty())
        return undefined_point();
    return scheme_point(scheme_step(plans.normal, kind, quality), scheme_step(plans.tightened, kind, quality),
                        rules);
}

LevelRoot scheme_quality_accepted_with(const std::function<double(double)>& pa_at, bool fraction,
                                       double first_upper, double target) {
    return falling_oc_quality_accepted_with(pa_at, fraction ? ModelKind::binomial : ModelKind::poisson,
                                            target, first_upper);
}

LevelRoot scheme_quality_accepted_with(const SchemePlans& plans, ModelKind kind, double target,
                                       const SwitchingRules& rules) {
    if (kind == ModelKind::hypergeometric || plans.normal.stages.empty() || plans.tightened.stages.empty())
        return LevelRoot{NaN, -1, NaN};
    // For the Poisson model, the first upper end where the normal plan's
    // last acceptance number is below the mean count of its whole sample.
    const double total = static_cast<double>(cumulative_sample_size(plans.normal));
    const double first_upper = (static_cast<double>(plans.normal.stages.back().ac) + 1.0) / total;
    return scheme_quality_accepted_with(
        [&](double q) { return scheme_operating_point(plans, kind, q, rules).pa; },
        kind == ModelKind::binomial, first_upper, target);
}

LevelRoots scheme_level_roots(const SchemePlans& plans, ModelKind kind, double acceptance_yield,
                              double rejection_yield, const SwitchingRules& rules) {
    return LevelRoots{scheme_quality_accepted_with(plans, kind, acceptance_yield, rules),
                      scheme_quality_accepted_with(plans, kind, 0.5, rules),
                      scheme_quality_accepted_with(plans, kind, 1.0 - rejection_yield, rules)};
}

}  // namespace varnoke::exact
