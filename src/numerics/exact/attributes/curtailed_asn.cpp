#include "numerics/exact/attributes/curtailed_asn.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/stage_count.hpp"
#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

// The expected units inspected in a last stage of m units with c more
// nonconforming allowed (r = c + 1 reject, g = m - c conforming accept).
// P(X_{m+1} >= r + 1) is the ccdf at r.
double binomial_last(std::int64_t m, std::int64_t c, double p, Curtailment kind) {
    const std::int64_t r = c + 1, g = m - c;
    if (kind == Curtailment::full && g <= 0) return 0.0;  // acceptance already certain
    if (p == 0.0) return kind == Curtailment::semi ? static_cast<double>(m) : static_cast<double>(g);
    const double rejected = static_cast<double>(r) / p * StageCount::binomial(m + 1, p).ccdf(r);
    if (kind == Curtailment::semi)
        return static_cast<double>(m) * StageCount::binomial(m, p).cdf(c) + rejected;
    if (p == 1.0) return rejected;
    return rejected + static_cast<double>(g) / (1.0 - p) * StageCount::binomial(m + 1, 1.0 - p).ccdf(g);
}

double lot_last(std::int64_t m, std::int64_t c, std::int64_t lot, std::int64_t bad, Curtailment kind) {
    const std::int64_t r = c + 1, g = m - c, good = lot - bad;
    if (kind == Curtailment::full && g <= 0) return 0.0;
    const double rejected = static_cast<double>(r) * static_cast<double>(lot + 1) /
                            static_cast<double>(bad + 1) *
                            StageCount::hypergeometric(lot + 1, bad + 1, m + 1).ccdf(r);
    if (kind == Curtailment::semi)
        return static_cast<double>(m) * StageCount::hypergeometric(lot, bad, m).cdf(c) + rejected;
    return rejected + static_cast<double>(g) * static_cast<double>(lot + 1) / static_cast<double>(good + 1) *
                          StageCount::hypergeometric(lot + 1, good + 1, m + 1).ccdf(g);
}

// sum_{j = 0}^{m - 1} P(Poisson(j u) <= c): the terms fall with j; once
// the rest cannot reach the last bit of the sum, it stops.
double poisson_last(std::int64_t m, std::int64_t c, double u) {
    double sum = 0.0;
    for (std::int64_t j = 0; j < m; ++j) {
        const double term = StageCount::poisson(static_cast<double>(j) * u).cdf(c);
        sum += term;
        if (term * static_cast<double>(m - j) < 1e-17 * sum) break;
    }
    return sum;
}

template <class StageAt, class LastAt>
double curtailed(const SamplingPlan& plan, StageAt stage_at, LastAt last_at) {
    // The undecided weights w[d - low] before each stage, as the OC's recursion.
    std::vector<double> w{1.0};
    std::int64_t low = 0, sampled = 0;
    double asn = 0.0;
    const std::size_t last = plan.stages.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const Stage& s = plan.stages[i];
        double reached = 0.0;
        for (const double x : w)
            reached += x;
        asn += static_cast<double>(s.n) * reached;
        const std::int64_t next_low = s.ac + 1;
        std::vector<double> next(static_cast<std::size_t>(std::max<std::int64_t>(0, s.re - s.ac - 1)), 0.0);
        for (std::size_t j = 0; j < w.size(); ++j) {
            if (w[j] == 0.0) continue;
            const std::int64_t d = low + static_cast<std::int64_t>(j);
            const StageCount y = stage_at(i, sampled, d);
            for (std::size_t k = 0; k < next.size(); ++k)
                next[k] += w[j] * y.pdf(next_low + static_cast<std::int64_t>(k) - d);
        }
        sampled += s.n;
        w = std::move(next);
        low = next_low;
    }
    const Stage& s = plan.stages[last];
    for (std::size_t j = 0; j < w.size(); ++j) {
        if (w[j] == 0.0) continue;
        const std::int64_t d = low + static_cast<std::int64_t>(j);
        asn += w[j] * last_at(s.n, s.ac - d, sampled, d);
    }
    return asn;
}

}  // namespace

double curtailed_asn(const SamplingPlan& plan, const Model& model, double quality, Curtailment kind) {
    if (model.kind == ModelKind::hypergeometric)
        return curtailed_asn_in_lot(plan, model.lot, defectives_in_lot(quality, model.lot), kind);
    const bool binomial = model.kind == ModelKind::binomial;
    if (plan.stages.empty() || !(quality >= 0.0) || (binomial && quality > 1.0) || std::isinf(quality))
        return NaN;
    return curtailed(
        plan,
        [&](std::size_t i, std::int64_t, std::int64_t) {
            const std::int64_t n = plan.stages[i].n;
            return binomial ? StageCount::binomial(n, quality)
                            : StageCount::poisson(static_cast<double>(n) * quality);
        },
        [&](std::int64_t m, std::int64_t c, std::int64_t, std::int64_t) {
            return binomial ? binomial_last(m, c, quality, kind) : poisson_last(m, c, quality);
        });
}

double curtailed_asn_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives,
                            Curtailment kind) {
    if (!lot_holds_plan(plan, lot) || !is_defectives_in_lot(defectives, lot)) return NaN;
    return curtailed(
        plan,
        [&](std::size_t i, std::int64_t sampled, std::int64_t found) {
            const std::int64_t left = std::max<std::int64_t>(0, defectives - found);
            return StageCount::hypergeometric(lot - sampled, left, plan.stages[i].n);
        },
        [&](std::int64_t m, std::int64_t c, std::int64_t sampled, std::int64_t found) {
            return lot_last(m, c, lot - sampled, std::max<std::int64_t>(0, defectives - found), kind);
        });
}

}  // namespace varnoke::exact
