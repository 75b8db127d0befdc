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

// `count_at(i, c, d)`: the count of stage i after c units holding d
// nonconforming ones; `same_for_every_d` when it depends on neither.
template <class CountAt>
OperatingPoint recurse(const SamplingPlan& plan, CountAt count_at, bool same_for_every_d) {
    OperatingPoint point;
    point.stages.resize(plan.stages.size());
    // Undecided weights w[d - low] of the cumulative counts low..low + size - 1.
    std::vector<double> w{1.0};
    std::int64_t low = 0;
    std::int64_t sampled = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        double reached = 0.0;
        for (double x : w)
            reached += x;
        point.asn += static_cast<double>(s.n) * reached;

        const bool last = i + 1 == plan.stages.size();
        const std::int64_t next_low = s.ac + 1;
        const std::int64_t next_size = last ? 0 : std::max<std::int64_t>(0, s.re - s.ac - 1);
        std::vector<double> next(static_cast<std::size_t>(next_size), 0.0);

        StageDecision& decision = point.stages[i];
        StageCount shared = count_at(i, sampled, low);
        for (std::size_t j = 0; j < w.size(); ++j) {
            if (w[j] == 0.0) continue;
            const std::int64_t d = low + static_cast<std::int64_t>(j);
            const StageCount y = same_for_every_d ? shared : count_at(i, sampled, d);
            const double accept = y.cdf(s.ac - d);
            decision.accept += w[j] * accept;
            decision.reject += w[j] * y.ccdf(s.re - 1 - d);
            decision.found_when_accepted +=
                w[j] * (static_cast<double>(d) * accept + y.partial_mean(s.ac - d));
            for (std::int64_t k = 0; k < next_size; ++k)
                next[static_cast<std::size_t>(k)] += w[j] * y.pdf(next_low + k - d);
        }
        point.pa += decision.accept;
        point.pr += decision.reject;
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
        true);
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
        false);
}

OperatingPoint operating_point(const SamplingPlan& plan, const Model& model, double quality) {
    if (model.kind != ModelKind::hypergeometric) return operating_point(plan, model.kind, quality);
    return operating_point_in_lot(plan, model.lot, defectives_in_lot(quality, model.lot));
}

std::int64_t defectives_in_lot(double p, std::int64_t lot) {
    if (!(p > 0.0)) return 0;
    if (!(p < 1.0)) return lot;
    return std::clamp<std::int64_t>(std::llround(p * static_cast<double>(lot)), 0, lot);
}

}  // namespace varnoke::exact
