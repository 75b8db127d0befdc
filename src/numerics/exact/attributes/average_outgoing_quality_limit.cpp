#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"
#include "numerics/exact/domain.hpp"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {
namespace {

// Beyond the quality where Pa falls to this, AOQ cannot matter.
constexpr double NEGLIGIBLE_PA = 1e-12;

AverageOutgoingQualityLimit undefined_limit() {
    return AverageOutgoingQualityLimit{NaN, NaN, -1};
}

// Indices k of a scan f[0..K] that are local maxima (f[k] >= both
// neighbours, a missing neighbour counting as lower) and positive.
std::vector<std::size_t> local_maxima(const std::vector<double>& f) {
    std::vector<std::size_t> peaks;
    for (std::size_t k = 0; k < f.size(); ++k) {
        const bool left = k == 0 || f[k] >= f[k - 1];
        const bool right = k + 1 == f.size() || f[k] >= f[k + 1];
        // A plateau yields its first point only.
        if (left && right && f[k] > 0.0 && (k == 0 || f[k] > f[k - 1])) peaks.push_back(k);
    }
    return peaks;
}

// Brent's method stops within about sqrt(eps) of the maximiser, where the
// value can still be a few units of 1e-12 short. The vertex of a parabola
// through three points a step h to either side, h large enough for their
// differences to stand above rounding, lands much closer.
template <class Aoq>
void polish(const Aoq& aoq, AverageOutgoingQualityLimit& best) {
    for (const double relative : {1e-4, 1e-5}) {
        const double x = best.quality, h = relative * x;
        const double fl = aoq(x - h), fm = best.aoql, fr = aoq(x + h);
        const double curvature = fl - 2.0 * fm + fr;
        if (!(curvature < 0.0)) continue;
        const double vertex = x + 0.5 * h * (fl - fr) / curvature;
        const double value = aoq(vertex);
        if (value > best.aoql) best = {value, vertex, -1};
    }
}

// `evaluations` counts the OC evaluations made.
AverageOutgoingQualityLimit continuous_limit(const SamplingPlan& plan, ModelKind kind, std::int64_t lot,
                                             double limit, double hint, std::int64_t& evaluations) {
    const auto aoq = [&](double q) {
        ++evaluations;
        return rectifying_point(plan, kind, lot, q).aoq;
    };
    AverageOutgoingQualityLimit best{0.0, 0.0, -1};
    if (hint > 0.0) {
        const double at_hint = aoq(hint);
        if (std::isnan(at_hint)) return undefined_limit();
        best = {at_hint, hint, -1};
        if (at_hint > limit) return best;
    }
    const LevelRoot negligible = quality_accepted_with(plan, kind, NEGLIGIBLE_PA);
    evaluations += negligible.evaluations;
    const double high = negligible.quality;
    if (!(high > 0.0)) return undefined_limit();
    const std::size_t steps = plan.stages.size() == 1 ? 16 : 128;
    std::vector<double> f(steps + 1);
    const auto grid = [&](std::size_t k) {
        return high * static_cast<double>(k) / static_cast<double>(steps);
    };
    for (std::size_t k = 0; k <= steps; ++k) {
        f[k] = k == 0 ? 0.0 : aoq(grid(k));
        if (std::isnan(f[k])) return undefined_limit();
        if (f[k] > best.aoql) best = {f[k], grid(k), -1};
    }
    for (const std::size_t k : local_maxima(f)) {
        const double a = grid(k == 0 ? 0 : k - 1);
        const double b = grid(std::min(steps, k + 1));
        std::uintmax_t iterations = 200;
        const auto found = boost::math::tools::brent_find_minima(
            [&](double q) { return -aoq(q); }, a, b, std::numeric_limits<double>::digits, iterations);
        if (-found.second > best.aoql) best = {-found.second, found.first, -1};
        polish(aoq, best);
        if (best.aoql > limit) break;
    }
    return best;
}

AverageOutgoingQualityLimit lot_limit(const SamplingPlan& plan, std::int64_t lot, double limit, double hint,
                                      std::int64_t& evaluations) {
    const auto aoq = [&](std::int64_t d) {
        ++evaluations;
        return rectifying_point_in_lot(plan, lot, d).aoq;
    };
    const double n_lot = static_cast<double>(lot);
    AverageOutgoingQualityLimit best{0.0, 0.0, 0};
    const auto consider = [&](std::int64_t d, double value) {
        if (value > best.aoql) best = {value, static_cast<double>(d) / n_lot, d};
    };
    if (hint > 0.0) {
        const std::int64_t d = defectives_in_lot(hint, lot);
        const double at_hint = aoq(d);
        if (std::isnan(at_hint)) return undefined_limit();
        consider(d, at_hint);
        if (at_hint > limit) return best;
    }
    const LevelRoot negligible = smallest_lot_quality_accepted_at_most(plan, lot, NEGLIGIBLE_PA);
    evaluations += negligible.evaluations;
    const std::int64_t high = negligible.defectives;
    if (high < 0) return undefined_limit();
    if (high < 256) {
        for (std::int64_t d = 1; d <= high; ++d) {
            const double value = aoq(d);
            if (std::isnan(value)) return undefined_limit();
            consider(d, value);
        }
        return best;
    }
    const std::int64_t steps = 64;
    std::vector<std::int64_t> at(steps + 1);
    std::vector<double> f(steps + 1);
    for (std::int64_t k = 0; k <= steps; ++k) {
        at[static_cast<std::size_t>(k)] = high * k / steps;
        f[static_cast<std::size_t>(k)] = k == 0 ? 0.0 : aoq(at[static_cast<std::size_t>(k)]);
        if (std::isnan(f[static_cast<std::size_t>(k)])) return undefined_limit();
        consider(at[static_cast<std::size_t>(k)], f[static_cast<std::size_t>(k)]);
    }
    for (const std::size_t k : local_maxima(f)) {
        // The first D in [a, b] where AOQ stops rising, by bisection on
        // AOQ(D + 1) - AOQ(D) > 0 (true at a, false at b).
        std::int64_t a = at[k == 0 ? 0 : k - 1];
        std::int64_t b = at[std::min<std::size_t>(static_cast<std::size_t>(steps), k + 1)];
        while (b - a > 1) {
            const std::int64_t mid = a + (b - a) / 2;
            const double here = aoq(mid);
            const double next = aoq(mid + 1);
            consider(mid, here);
            consider(mid + 1, next);
            if (next > here)
                a = mid;
            else
                b = mid;
        }
        consider(b, aoq(b));
        if (best.aoql > limit) break;
    }
    return best;
}

}  // namespace

AverageOutgoingQualityLimit average_outgoing_quality_limit(const SamplingPlan& plan, ModelKind kind,
                                                           std::int64_t lot) {
    return aoql_at_most(plan, kind, lot, std::numeric_limits<double>::infinity(), 0.0);
}

AverageOutgoingQualityLimit aoql_at_most(const SamplingPlan& plan, ModelKind kind, std::int64_t lot,
                                         double limit, double hint) {
    if (!lot_holds_plan(plan, lot) || std::isnan(limit) || !(hint >= 0.0)) return undefined_limit();
    // A lot inspected whole at the first stage leaves nothing to go out.
    if (cumulative_sample_size(plan, 1) == lot)
        return AverageOutgoingQualityLimit{0.0, 0.0, kind == ModelKind::hypergeometric ? 0 : -1};
    std::int64_t evaluations = 0;
    AverageOutgoingQualityLimit found = kind == ModelKind::hypergeometric
                                            ? lot_limit(plan, lot, limit, hint, evaluations)
                                            : continuous_limit(plan, kind, lot, limit, hint, evaluations);
    found.evaluations = evaluations;
    return found;
}

}  // namespace varnoke::exact
