#include "numerics/exact/schemes/switching_scheme.hpp"

#include "numerics/exact/falling_oc_levels.hpp"

#include <algorithm>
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

// The scheme with reduced inspection.
namespace varnoke::exact {
namespace {

bool valid_reduced_step(const ReducedStep& s) {
    return is_fraction(s.stay) && is_fraction(s.reinstate) && is_fraction(s.reject) &&
           std::fabs(s.stay + s.reinstate + s.reject - 1.0) <= 1e-9 && s.asn >= 0.0 && std::isfinite(s.asn);
}

// The state indices: c_m m, r_k T + k, t_j T + window - 1 + j, reduced last.
struct ReducedLayout {
    int t;  // accepted_to_reduce
    int w;  // window
    int r;  // accepted_to_return
    int run(int m) const { return m; }
    int rejected_ago(int k) const { return t + k; }
    int tightened(int j) const { return t + w - 1 + j; }
    int reduced() const { return t + w - 1 + r; }
    int count() const { return t + w + r; }
};

std::vector<double> transitions_with_reduced(const SchemeStep& normal, const SchemeStep& tightened,
                                             const ReducedStep& reduced, const ReducedLayout& l) {
    const int n = l.count();
    std::vector<double> p(static_cast<std::size_t>(n * n), 0.0);
    const auto add = [&](int from, int to, double probability) {
        p[static_cast<std::size_t>(from * n + to)] += probability;
    };
    // An acceptance on normal inspection after a run of m: the run of m + 1,
    // which at T lots switches to reduced.
    const auto accepted_after = [&](int m, bool rejection_in_window) {
        if (m + 1 >= l.t) return l.reduced();
        if (rejection_in_window && m + 1 <= l.w - 2) return l.rejected_ago(m + 1);
        return l.run(m + 1);
    };
    for (int m = 0; m < l.t; ++m) {
        add(l.run(m), accepted_after(m, false), normal.accept);
        add(l.run(m), l.rejected_ago(0), normal.reject);
    }
    for (int k = 0; k <= l.w - 2; ++k) {
        add(l.rejected_ago(k), accepted_after(k, true), normal.accept);
        add(l.rejected_ago(k), l.tightened(0), normal.reject);
    }
    for (int j = 0; j < l.r; ++j) {
        add(l.tightened(j), j + 1 < l.r ? l.tightened(j + 1) : l.run(0), tightened.accept);
        add(l.tightened(j), l.tightened(0), tightened.reject);
    }
    add(l.reduced(), l.reduced(), reduced.stay);
    add(l.reduced(), l.run(0), reduced.reinstate);
    add(l.reduced(), l.run(0), reduced.reject);
    return p;
}

// The states reached from `from` along nonzero transitions (itself included).
std::vector<bool> reached_from(const std::vector<double>& p, int n, int from) {
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    std::vector<int> stack = {from};
    seen[static_cast<std::size_t>(from)] = true;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for (int j = 0; j < n; ++j)
            if (p[static_cast<std::size_t>(i * n + j)] > 0.0 && !seen[static_cast<std::size_t>(j)]) {
                seen[static_cast<std::size_t>(j)] = true;
                stack.push_back(j);
            }
    }
    return seen;
}

// GTH over the states of a closed class, ordered by their distance to
// `root` along the transitions, so that each has a transition to one before
// it and every elimination has something to leave for; empty where the
// numbers do not stay finite.
std::vector<double> rooted_stationary(const std::vector<double>& p, int n, const std::vector<bool>& in_class,
                                      int root) {
    std::vector<int> order = {root};
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    placed[static_cast<std::size_t>(root)] = true;
    for (std::size_t next = 0; next < order.size(); ++next) {
        const int to = order[next];
        for (int i = 0; i < n; ++i)
            if (in_class[static_cast<std::size_t>(i)] && !placed[static_cast<std::size_t>(i)] &&
                p[static_cast<std::size_t>(i * n + to)] > 0.0) {
                placed[static_cast<std::size_t>(i)] = true;
                order.push_back(i);
            }
    }
    const int m = static_cast<int>(order.size());
    std::vector<double> sub(static_cast<std::size_t>(m * m));
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            sub[static_cast<std::size_t>(i * m + j)] = p[static_cast<std::size_t>(
                order[static_cast<std::size_t>(i)] * n + order[static_cast<std::size_t>(j)])];
    std::vector<int> identity(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i)
        identity[static_cast<std::size_t>(i)] = i;
    const std::vector<double> pi_class = stationary(std::move(sub), m, identity);
    if (pi_class.empty()) return {};
    std::vector<double> pi(static_cast<std::size_t>(n), 0.0);
    double total = 0.0;  // not 1 where the sum of the ratios overflowed
    for (int i = 0; i < m; ++i) {
        const double x = pi_class[static_cast<std::size_t>(i)];
        if (!std::isfinite(x)) return {};
        pi[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = x;
        total += x;
    }
    if (!(total > 0.5)) return {};
    return pi;
}

// The stationary distribution of the closed class reached from `start`:
// empty when two closed classes are reached (the long run would depend on
// the path).
std::vector<double> stationary_from(const std::vector<double>& p, int n, int start) {
    const std::vector<bool> from_start = reached_from(p, n, start);
    std::vector<std::vector<bool>> reach;
    for (int i = 0; i < n; ++i)
        reach.push_back(from_start[static_cast<std::size_t>(i)]
                            ? reached_from(p, n, i)
                            : std::vector<bool>(static_cast<std::size_t>(n)));
    // A state is recurrent when every state it reaches reaches it back.
    const auto recurrent = [&](int i) {
        for (int j = 0; j < n; ++j)
            if (reach[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] &&
                !reach[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)])
                return false;
        return true;
    };
    int root = -1;
    for (int i = 0; i < n; ++i) {
        if (!from_start[static_cast<std::size_t>(i)] || !recurrent(i)) continue;
        if (root < 0) {
            root = i;
        } else if (!reach[static_cast<std::size_t>(root)][static_cast<std::size_t>(i)]) {
            return {};  // a second closed class
        }
    }
    if (root < 0) return {};
    const std::vector<bool>& in_class = reach[static_cast<std::size_t>(root)];
    // The ratios to the first state overflow where it is far less likely
    // than others (tightened inspection at a poor quality holds nearly all,
    // the ten lots to reduced inspection nearly none): a first elimination
    // from any state that gives finite numbers, then one from the likeliest.
    std::vector<double> pi = rooted_stationary(p, n, in_class, root);
    for (int i = 0; i < n && pi.empty(); ++i)
        if (in_class[static_cast<std::size_t>(i)] && i != root) pi = rooted_stationary(p, n, in_class, i);
    if (pi.empty()) return {};
    int likeliest = root;
    for (int i = 0; i < n; ++i)
        if (pi[static_cast<std::size_t>(i)] > pi[static_cast<std::size_t>(likeliest)]) likeliest = i;
    std::vector<double> again = rooted_stationary(p, n, in_class, likeliest);
    return again.empty() ? pi : again;
}

ReducedLayout layout_of(const SwitchingRules& r) {
    return ReducedLayout{r.accepted_to_reduce, r.window, r.accepted_to_return};
}

bool valid_reduced_rules(const SwitchingRules& r) {
    return valid_rules(r) && r.accepted_to_reduce >= 1 && r.accepted_to_reduce <= 1000;
}

SchemeWithReducedPoint undefined_reduced_point() {
    return SchemeWithReducedPoint{NaN, NaN, NaN, NaN, NaN, NaN};
}

}  // namespace

int scheme_with_reduced_state_count(const SwitchingRules& rules) {
    return layout_of(rules).count();
}

SchemeInspection scheme_with_reduced_inspection(const SwitchingRules& rules, int state) {
    const ReducedLayout l = layout_of(rules);
    if (state == l.reduced()) return SchemeInspection::reduced;
    return state >= l.tightened(0) ? SchemeInspection::tightened : SchemeInspection::normal;
}

std::vector<double> scheme_with_reduced_state_probabilities(const SchemeStep& normal,
                                                            const SchemeStep& tightened,
                                                            const ReducedStep& reduced,
                                                            const SwitchingRules& rules) {
    if (!valid_reduced_rules(rules) || !valid_step(normal) || !valid_step(tightened) ||
        !valid_reduced_step(reduced))
        return {};
    const ReducedLayout l = layout_of(rules);
    return stationary_from(transitions_with_reduced(normal, tightened, reduced, l), l.count(), l.run(0));
}

SchemeWithReducedPoint scheme_with_reduced_point(const SchemeStep& normal, const SchemeStep& tightened,
                                                 const ReducedStep& reduced, const SwitchingRules& rules) {
    const std::vector<double> pi = scheme_with_reduced_state_probabilities(normal, tightened, reduced, rules);
    if (pi.empty()) return undefined_reduced_point();
    SchemeWithReducedPoint point;
    for (int s = 0; s < scheme_with_reduced_state_count(rules); ++s) {
        const double w = pi[static_cast<std::size_t>(s)];
        switch (scheme_with_reduced_inspection(rules, s)) {
            case SchemeInspection::normal:
                point.pa += w * normal.accept;
                point.pr += w * normal.reject;
                point.asn += w * normal.asn;
                point.normal += w;
                break;
            case SchemeInspection::tightened:
                point.pa += w * tightened.accept;
                point.pr += w * tightened.reject;
                point.asn += w * tightened.asn;
                point.tightened += w;
                break;
            case SchemeInspection::reduced:
                point.pa += w * (reduced.stay + reduced.reinstate);
                point.pr += w * reduced.reject;
                point.asn += w * reduced.asn;
                point.reduced += w;
                break;
        }
    }
    return point;
}

ReducedStep reduced_step(const SamplingPlan& plan, ModelKind kind, double quality) {
    if (plan.stages.empty()) return ReducedStep{NaN, NaN, NaN, NaN};
    SamplingPlan keep = plan;  // rejects, or reinstates, from the last Ac + 1 on
    const std::int64_t last_ac = plan.stages.back().ac;
    for (Stage& s : keep.stages)
        s.re = std::min(s.re, last_ac + 1);
    SamplingPlan decide = plan;  // accepts, kept or not, up to the last Re - 1
    decide.stages.back().ac = plan.stages.back().re - 1;
    const OperatingPoint k = operating_point(keep, kind, quality);
    const OperatingPoint d = operating_point(decide, kind, quality);
    // The reinstating acceptances lie both among the lots keep turns away
    // and among those decide accepts: the difference under the smaller.
    const double gap = k.pr <= d.pa ? k.pr - d.pr : d.pa - k.pa;
    return ReducedStep{k.pa, std::max(gap, 0.0), d.pr, d.asn};
}

SchemeWithReducedPoint scheme_with_reduced_operating_point(const SchemePlansWithReduced& plans,
                                                           ModelKind kind, double quality,
                                                           const SwitchingRules& rules) {
    if (kind == ModelKind::hypergeometric || plans.normal.stages.empty() || plans.tightened.stages.empty() ||
        plans.reduced.stages.empty())
        return undefined_reduced_point();
    return scheme_with_reduced_point(scheme_step(plans.normal, kind, quality),
                                     scheme_step(plans.tightened, kind, quality),
                                     reduced_step(plans.reduced, kind, quality), rules);
}

LevelRoots scheme_with_reduced_level_roots(const SchemePlansWithReduced& plans, ModelKind kind,
                                           double acceptance_yield, double rejection_yield,
                                           const SwitchingRules& rules) {
    if (kind == ModelKind::hypergeometric || plans.normal.stages.empty() || plans.tightened.stages.empty() ||
        plans.reduced.stages.empty())
        return LevelRoots{LevelRoot{NaN, -1, NaN}, LevelRoot{NaN, -1, NaN}, LevelRoot{NaN, -1, NaN}};
    // The Poisson bracket starts where the normal plan's would (as above).
    const double total = static_cast<double>(cumulative_sample_size(plans.normal));
    const double first_upper = (static_cast<double>(plans.normal.stages.back().ac) + 1.0) / total;
    const auto root = [&](double target) {
        return scheme_quality_accepted_with(
            [&](double q) { return scheme_with_reduced_operating_point(plans, kind, q, rules).pa; },
            kind == ModelKind::binomial, first_upper, target);
    };
    return LevelRoots{root(acceptance_yield), root(0.5), root(1.0 - rejection_yield)};
}

}  // namespace varnoke::exact
