// The operating characteristic of an attribute plan of any number of stages.
//
// Method: the distribution of the cumulative count among the outcomes still
// undecided is carried from stage to stage. Before the first stage the count
// is 0 with probability 1. At stage i, with the undecided weights w(d) of the
// cumulative counts d and the stage's own count Y (Boost.Math's binomial,
// Poisson or hypergeometric; for a lot, Y is drawn from the N - c(i-1) units
// left, D - d of them nonconforming),
//   P(accept at i) = sum_d w(d) P(Y <= ac_i - d),
//   P(reject at i) = sum_d w(d) P(Y >  re_i - 1 - d),
//   E[count ; accepted at i] = sum_d w(d) (d P(Y <= ac_i - d) + E[Y ; Y <= ac_i - d]),
// and the undecided weights of the next stage are the convolution
//   w'(d') = sum_d w(d) P(Y = d' - d),  ac_i < d' < re_i.
// Acceptance and rejection are summed separately from their own tails, so
// either keeps its relative accuracy where the other is close to 1. The ASN
// is sum_i n_i P(stage i is reached), without curtailment. A single stage
// reduces to Boost's cdf and its complement, bit for bit.
//
// Cost: per stage, (re - ac - 1)^2 probabilities of Y (once per stage for the
// binomial and Poisson models, whose Y does not depend on d).
//
// Reference: the stage-by-stage recursion of multiple sampling, e.g.
// D. C. Montgomery, Introduction to Statistical Quality Control, ch. 15
// (double sampling), and I. W. Burr's tabulation of multiple plans.
//
// Accuracy (tests/numerics/exact/attributes/operating_characteristic_test.cpp): single
// binomial and Poisson plans equal Boost's cdf and its complement; double to
// four-stage plans agree with an enumeration of every outcome in long double
// within 2e-15 measured (the tests hold them to 1e-12), for the acceptance
// and rejection probabilities, E[count; accepted] and the ASN alike.
#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/domain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {
namespace {

OperatingPoint undefined_point(const SamplingPlan& plan) {
    OperatingPoint point;
    point.pa = point.pr = point.asn = NaN;
    point.stages.assign(plan.stages.size(), StageDecision{NaN, NaN, NaN});
    return point;
}

// The weights of oc_work's units (operating_characteristic.hpp).
constexpr double PRODUCTS_PER_UNIT = 512.0;

double point_cost(bool lot) {
    return lot ? 3.0 : 1.0;
}
double tail_cost(bool lot, std::int64_t re) {
    const double spread = std::sqrt(static_cast<double>(re) + 1.0);
    return lot ? 3.0 + spread / 8.0 : 1.0 + spread / 32.0;
}

// The cumulative counts that stay undecided after stage `s`, given the
// largest count `highest` reachable before it: ac + 1 up to re - 1, and,
// where a stage's count is at most its sample (`bounded`: binomial, a lot),
// no more than `highest` + n. Empty (first > last) after the last stage.
struct Band {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t size() const { return std::max<std::int64_t>(0, last - first + 1); }
};
Band undecided_after(const Stage& s, std::int64_t highest, bool last_stage, bool bounded) {
    if (last_stage) return Band{s.ac + 1, s.ac};
    if (!bounded) return Band{s.ac + 1, s.re - 1};
    const std::int64_t reachable = highest > INT64_MAX - s.n ? INT64_MAX : highest + s.n;
    return Band{s.ac + 1, std::min(s.re - 1, reachable)};
}

// `count_at(i, c, d)`: the count of stage i after c units holding d
// nonconforming ones; `same_for_every_d` when it depends on neither.
template <class CountAt>
OperatingPoint recurse(const SamplingPlan& plan, CountAt count_at, bool same_for_every_d, bool bounded) {
    OperatingPoint point;
    point.stages.resize(plan.stages.size());
    OcWork& work = point.work;
    const bool lot = !same_for_every_d;
    // Undecided weights w[d - low] of the cumulative counts low..low + size - 1.
    std::vector<double> w{1.0};
    std::int64_t low = 0;
    std::int64_t sampled = 0;
    std::vector<double> point_table;  // P(Y = y), y = table_low ..., when Y is the same for every d
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        double reached = 0.0;
        for (double x : w)
            reached += x;
        point.asn += static_cast<double>(s.n) * reached;

        const std::int64_t high = low + static_cast<std::int64_t>(w.size()) - 1;
        const Band band = undecided_after(s, high, i + 1 == plan.stages.size(), bounded);
        const std::int64_t next_low = band.first;
        const std::int64_t next_size = band.size();
        std::vector<double> next(static_cast<std::size_t>(next_size), 0.0);

        const double tails_before = work.tail_probabilities;
        const double points_before = work.point_probabilities;
        const double products_before = work.products;
        StageDecision& decision = point.stages[i];
        const StageCount shared = count_at(i, sampled, low);
        // The stage's own counts y = d' - d that the convolution asks for,
        // within the count's support; outside it P(Y = y) is 0.
        std::int64_t table_low = 0;
        point_table.clear();
        if (same_for_every_d && next_size > 0) {
            table_low = std::max(shared.least(), next_low - high);
            const std::int64_t table_high = std::min(shared.most(), band.last - low);
            for (std::int64_t y = table_low; y <= table_high; ++y)
                point_table.push_back(shared.pdf(y));
            work.point_probabilities += static_cast<double>(point_table.size());
        }
        work.values_held =
            std::max(work.values_held, static_cast<double>(w.size() + next.size() + point_table.size()));
        for (std::size_t j = 0; j < w.size(); ++j) {
            if (w[j] == 0.0) continue;
            const std::int64_t d = low + static_cast<std::int64_t>(j);
            const StageCount y = same_for_every_d ? shared : count_at(i, sampled, d);
            const double accept = y.cdf(s.ac - d);
            decision.accept += w[j] * accept;
            decision.reject += w[j] * y.ccdf(s.re - 1 - d);
            decision.found_when_accepted +=
                w[j] * (static_cast<double>(d) * accept + y.partial_mean(s.ac - d));
            work.tail_probabilities += 3.0;
            if (next_size == 0) continue;
            // next[k] gathers P(Y = next_low + k - d), nonzero only for
            // counts within Y's support.
            const std::int64_t support_low = same_for_every_d ? table_low : y.least();
            const std::int64_t support_high =
                same_for_every_d ? table_low + static_cast<std::int64_t>(point_table.size()) - 1 : y.most();
            const std::int64_t k_first = std::max<std::int64_t>(0, support_low + d - next_low);
            const std::int64_t k_last = std::min(
                next_size - 1, support_high > INT64_MAX - d ? next_size - 1 : support_high + d - next_low);
            for (std::int64_t k = k_first; k <= k_last; ++k) {
                const std::int64_t count = next_low + k - d;
                const double pdf = same_for_every_d ? point_table[static_cast<std::size_t>(count - table_low)]
                                                    : y.pdf(count);
                next[static_cast<std::size_t>(k)] += w[j] * pdf;
            }
            if (k_last >= k_first) {
                const double terms = static_cast<double>(k_last - k_first + 1);
                work.products += terms;
                if (lot) work.point_probabilities += terms;
            }
        }
        point.pa += decision.accept;
        point.pr += decision.reject;
        work.units += (work.tail_probabilities - tails_before) * tail_cost(lot, s.re) +
                      (work.point_probabilities - points_before) * point_cost(lot) +
                      (work.products - products_before) / PRODUCTS_PER_UNIT;
        sampled += s.n;
        w = std::move(next);
        low = next_low;
    }
    return point;
}

}  // namespace

OperatingPoint operating_point(const SamplingPlan& plan, ModelKind kind, double quality) {
    const bool binomial = kind == ModelKind::binomial;
    if (kind == ModelKind::hypergeometric || !(quality >= 0.0) || (binomial && quality > 1.0) ||
        std::isinf(quality))
        return undefined_point(plan);
    return recurse(
        plan,
        [&](std::size_t i, std::int64_t, std::int64_t) {
            const std::int64_t n = plan.stages[i].n;
            return binomial ? StageCount::binomial(n, quality)
                            : StageCount::poisson(static_cast<double>(n) * quality);
        },
        true, binomial);
}

OperatingPoint operating_point_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives) {
    if (!lot_holds_plan(plan, lot) || !is_defectives_in_lot(defectives, lot)) return undefined_point(plan);
    return recurse(
        plan,
        [&](std::size_t i, std::int64_t sampled, std::int64_t found) {
            // A count beyond the lot's nonconforming units has weight 0; any
            // valid distribution serves for it.
            const std::int64_t left = std::max<std::int64_t>(0, defectives - found);
            return StageCount::hypergeometric(lot - sampled, left, plan.stages[i].n);
        },
        false, true);
}

OperatingPoint operating_point(const SamplingPlan& plan, const Model& model, double quality) {
    if (model.kind != ModelKind::hypergeometric) return operating_point(plan, model.kind, quality);
    return operating_point_in_lot(plan, model.lot, defectives_in_lot(quality, model.lot));
}

OcWork oc_work(const SamplingPlan& plan, const Model& model) {
    const bool lot = model.kind == ModelKind::hypergeometric;
    const bool bounded = model.kind != ModelKind::poisson;
    OcWork work;
    double incoming = 1.0;  // W_i
    std::int64_t high = 0;  // the largest count reachable before stage i
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        const Band band = undecided_after(s, high, i + 1 == plan.stages.size(), bounded);
        const auto outgoing = static_cast<double>(band.size());  // B_i
        const double tails = 3.0 * incoming;
        double points = 0.0;
        double products = 0.0;
        if (outgoing > 0.0) {
            products = incoming * (bounded ? std::min(outgoing, static_cast<double>(s.n) + 1.0) : outgoing);
            points = lot ? products : incoming + outgoing - 1.0;
        }
        work.tail_probabilities += tails;
        work.point_probabilities += points;
        work.products += products;
        work.values_held = std::max(work.values_held, incoming + outgoing + (lot ? 0.0 : points));
        work.units += tails * tail_cost(lot, s.re) + points * point_cost(lot) + products / PRODUCTS_PER_UNIT;
        incoming = outgoing;
        high = band.last;
    }
    return work;
}

std::int64_t defectives_in_lot(double p, std::int64_t lot) {
    if (!(p > 0.0)) return 0;
    if (!(p < 1.0)) return lot;
    return std::clamp<std::int64_t>(std::llround(p * static_cast<double>(lot)), 0, lot);
}

}  // namespace varnoke::exact
