// What the plan searches share: the two quality points of a design request
// under its model, the stage counts there, and a galloping search for the
// first whole number where a monotone condition holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/exact/attributes/stage_count.hpp"
#include "numerics/exact/search_status.hpp"

namespace varnoke::exact::detail {

struct DesignPoints {
    ModelKind kind = ModelKind::binomial;
    std::int64_t lot = 0;            // hypergeometric only
    double quality[2] = {0.0, 0.0};  // p1, p2
    std::int64_t defectives[2] = {-1, -1};

    // The count of a first sample of n at point j (0: p1, 1: p2).
    StageCount first(int j, std::int64_t n) const {
        switch (kind) {
            case ModelKind::binomial:
                return StageCount::binomial(n, quality[j]);
            case ModelKind::poisson:
                return StageCount::poisson(static_cast<double>(n) * quality[j]);
            case ModelKind::hypergeometric:
                break;
        }
        return StageCount::hypergeometric(lot, defectives[j], n);
    }

    // The count of a second sample of n after a first of m that held x.
    StageCount second(int j, std::int64_t m, std::int64_t x, std::int64_t n) const {
        if (kind != ModelKind::hypergeometric) return first(j, n);
        const std::int64_t left = defectives[j] > x ? defectives[j] - x : 0;
        return StageCount::hypergeometric(lot - m, left, n);
    }

    double acceptance(int j, const SamplingPlan& plan) const {
        return operating_point(plan, Model{kind, lot}, quality[j]).pa;
    }

    std::int64_t largest_total = 0;  // the request's bound on the total sample

    // The largest total sample size: the request's bound, and the lot.
    std::int64_t largest_sample() const {
        return kind == ModelKind::hypergeometric ? std::min(lot, largest_total) : largest_total;
    }
};

// Why no plan within largest_sample() was found: the lot, where the lot is
// the bound, or the request's bound on the sample.
inline SearchStatus beyond_largest_sample(const DesignPoints& points) {
    return points.kind == ModelKind::hypergeometric && points.lot <= points.largest_total
               ? SearchStatus::lot_too_small
               : SearchStatus::sample_too_large;
}

// The smallest k in [from, limit] where `holds(k)` is true, for a condition
// that is false up to some k and true from there on; limit + 1 when it never
// holds. Gallops upwards from `from` with steps doubling from `step`, then
// bisects, so it costs O(log(answer - from)) evaluations.
template <class Condition>
std::int64_t first_where(std::int64_t from, std::int64_t limit, Condition holds, std::int64_t step = 1) {
    if (from > limit) return limit + 1;
    if (holds(from)) return from;
    std::int64_t low = from;  // holds(low) is false
    std::int64_t high = 0;
    for (step = step < 1 ? 1 : step;; step *= 2) {
        high = step > limit - low ? limit : low + step;
        if (holds(high)) break;
        if (high == limit) return limit + 1;
        low = high;
    }
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        if (holds(mid)) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return high;
}

// Whether the most powerful test on n units, accepting below c, at c with
// probability g, meets both points. It is taken leniently (by 1e-9) because
// it only bounds the search from below.
inline bool neyman_pearson_meets(const DesignPoints& points, std::int64_t n, double alpha, double beta) {
    const StageCount at_p1 = points.first(0, n);
    const StageCount at_p2 = points.first(1, n);
    const double least = 1.0 - alpha;
    const std::int64_t c =
        first_where(0, at_p1.most(), [&](std::int64_t k) { return at_p1.cdf(k) >= least; });
    const double mass = at_p1.pdf(c);
    const double g = mass > 0.0 ? (least - at_p1.cdf(c - 1)) / mass : 0.0;
    return at_p2.cdf(c - 1) + g * at_p2.pdf(c) <= beta + 1e-9;
}

// The smallest sample on which the most powerful test meets both points: no
// plan of one or more stages with a smaller total sample meets them.
inline std::int64_t smallest_most_powerful_sample(const DesignPoints& points, double alpha, double beta) {
    return first_where(1, points.largest_sample(),
                       [&](std::int64_t n) { return neyman_pearson_meets(points, n, alpha, beta); });
}

}  // namespace varnoke::exact::detail
