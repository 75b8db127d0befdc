#include "numerics/exact/chain/chain_sampling.hpp"

#include <cmath>
#include <limits>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/stage_count.hpp"
#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

ChainPoint undefined_point() {
    return ChainPoint{NaN, NaN, NaN, NaN, -1};
}

bool quality_in_range(const Model& model, double quality) {
    return model.kind == ModelKind::poisson ? is_rate(quality) : is_fraction(quality);
}

// P(0), P(1) and ln P(0) of one sample.
struct Sample {
    double p0, p1, log_p0;
};

Sample sample_of(std::int64_t n, const Model& model, double quality, std::int64_t defectives) {
    switch (model.kind) {
        case ModelKind::binomial: {
            const StageCount count = StageCount::binomial(n, quality);
            return Sample{count.pdf(0), count.pdf(1), static_cast<double>(n) * std::log1p(-quality)};
        }
        case ModelKind::poisson: {
            const double mean = static_cast<double>(n) * quality;
            const StageCount count = StageCount::poisson(mean);
            return Sample{count.pdf(0), count.pdf(1), -mean};
        }
        case ModelKind::hypergeometric: {
            const StageCount count = StageCount::hypergeometric(model.lot, defectives, n);
            const double p0 = count.pdf(0);
            return Sample{p0, count.pdf(1), std::log(p0)};
        }
    }
    return Sample{NaN, NaN, NaN};
}

ChainPoint point_of(const ChainPlan& plan, const Sample& s) {
    const double chain = std::exp(static_cast<double>(plan.i) * s.log_p0);
    return ChainPoint{s.p0 + s.p1 * chain, s.p0, s.p1, chain, -1};
}

bool plan_defined(const ChainPlan& plan, const Model& model) {
    if (plan.n < 1 || plan.i < 1) return false;
    return model.kind != ModelKind::hypergeometric || (is_lot_size(model.lot) && plan.n <= model.lot);
}

}  // namespace

ChainPoint chain_point(const ChainPlan& plan, const Model& model, double quality) {
    if (!plan_defined(plan, model) || !quality_in_range(model, quality)) return undefined_point();
    const std::int64_t d =
        model.kind == ModelKind::hypergeometric ? defectives_in_lot(quality, model.lot) : std::int64_t{-1};
    ChainPoint point = point_of(plan, sample_of(plan.n, model, quality, d));
    point.defectives = d;
    return point;
}

ChainRectifying chain_rectifying(const ChainPlan& plan, const Model& model, std::int64_t lot,
                                 double quality) {
    if (model.kind == ModelKind::hypergeometric) lot = model.lot;
    if (!is_lot_size(lot) || plan.n > lot) return ChainRectifying{NaN, NaN};
    const ChainPoint point = chain_point(plan, model, quality);
    const double n_lot = static_cast<double>(lot);
    const double unseen = static_cast<double>(lot - plan.n);
    const double ati = static_cast<double>(plan.n) + (1.0 - point.pa) * unseen;
    if (model.kind == ModelKind::hypergeometric) {
        const double left = static_cast<double>(point.defectives) * point.pa - point.p1 * point.chain;
        return ChainRectifying{left > 0.0 ? left / n_lot : 0.0, ati};
    }
    return ChainRectifying{quality * point.pa * unseen / n_lot, ati};
}

namespace {

constexpr std::int64_t NO_LIMIT = -1;

// The smallest i >= 1 with Pa(i) <= beta at the consumer's sample, or 0
// when none: Pa(i) = p0 + p1 p0^i falls towards p0 as i grows.
std::int64_t least_i(const ChainPlan& base, const Sample& s, double beta) {
    const auto pa = [&](std::int64_t i) { return point_of(ChainPlan{base.n, i}, s).pa; };
    if (pa(1) <= beta) return 1;
    if (!(s.p0 < beta) || !(s.log_p0 < 0.0)) return 0;
    // p1 p0^i <= beta - p0  <=>  i >= ln((beta - p0) / p1) / ln p0
    const double bound = std::log((beta - s.p0) / s.p1) / s.log_p0;
    if (!(bound < 4e18)) return 0;
    std::int64_t i = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(bound)));
    while (i > 1 && pa(i - 1) <= beta)
        --i;
    while (!(pa(i) <= beta))
        ++i;
    return i;
}

// The largest i >= 1 with Pa(i) >= 1 - alpha at the producer's sample,
// NO_LIMIT when every i does, 0 when none.
std::int64_t most_i(const ChainPlan& base, const Sample& s, double alpha) {
    const double target = 1.0 - alpha;
    const auto pa = [&](std::int64_t i) { return point_of(ChainPlan{base.n, i}, s).pa; };
    if (s.p0 >= target) return NO_LIMIT;
    if (!(pa(1) >= target)) return 0;
    // p1 p0^i >= target - p0  <=>  i <= ln((target - p0) / p1) / ln p0
    const double bound = std::log((target - s.p0) / s.p1) / s.log_p0;
    if (!(bound < 4e18)) return NO_LIMIT;
    std::int64_t i = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(bound)));
    while (pa(i + 1) >= target)
        ++i;
    while (i > 1 && !(pa(i) >= target))
        --i;
    return i;
}

}  // namespace

ChainDesign design_chain_plan(const ChainDesignProblem& problem) {
    ChainDesign design;
    const Model& model = problem.model;
    if (!is_open_fraction(problem.p1) || !is_open_fraction(problem.p2)) {
        design.status = SearchStatus::points_out_of_range;
        return design;
    }
    if (!(problem.p1 < problem.p2)) {
        design.status = SearchStatus::points_not_increasing;
        return design;
    }
    if (!is_risk(problem.alpha) || !is_risk(problem.beta)) {
        design.status = SearchStatus::risks_out_of_range;
        return design;
    }
    const bool in_lot = model.kind == ModelKind::hypergeometric;
    if (in_lot && !is_lot_size(model.lot)) {
        design.status = SearchStatus::lot_out_of_range;
        return design;
    }
    const std::int64_t d1 = in_lot ? defectives_in_lot(problem.p1, model.lot) : -1;
    const std::int64_t d2 = in_lot ? defectives_in_lot(problem.p2, model.lot) : -1;
    if (in_lot && d1 == d2) {
        design.status = SearchStatus::points_in_same_unit;
        return design;
    }
    // The first n whose P(0) at p2 is below beta: ln beta / ln(1 - p2) for
    // the binomial model, -ln beta / p2 for Poisson; from n = 1 in a lot.
    std::int64_t n = 1;
    if (!in_lot) {
        const double start = model.kind == ModelKind::poisson
                                 ? -std::log(problem.beta) / problem.p2
                                 : std::log(problem.beta) / std::log1p(-problem.p2);
        n = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(start)) - 1);
    }
    const std::int64_t last = in_lot ? model.lot : std::numeric_limits<std::int64_t>::max() / 4;
    for (; n <= last; ++n) {
        const Sample at_p1 = sample_of(n, model, problem.p1, d1);
        const Sample at_p2 = sample_of(n, model, problem.p2, d2);
        // Even i = 1, the most lenient chain, fails the producer's point:
        // so does every larger sample.
        if (!(point_of(ChainPlan{n, 1}, at_p1).pa >= 1.0 - problem.alpha)) break;
        std::int64_t low = least_i(ChainPlan{n, 1}, at_p2, problem.beta);
        if (low == 0) continue;
        std::int64_t high = most_i(ChainPlan{n, 1}, at_p1, problem.alpha);
        if (problem.fixed_i > 0) {
            if (problem.fixed_i < low || (high != NO_LIMIT && problem.fixed_i > high)) continue;
            low = problem.fixed_i;
        } else if (high != NO_LIMIT && high < low) {
            continue;
        }
        design.plan = ChainPlan{n, low};
        design.most_i = high;
        design.pa_at_p1 = point_of(design.plan, at_p1).pa;
        design.pa_at_p2 = point_of(design.plan, at_p2).pa;
        return design;
    }
    design.status = in_lot ? SearchStatus::lot_too_small : SearchStatus::no_plan;
    return design;
}

}  // namespace varnoke::exact
