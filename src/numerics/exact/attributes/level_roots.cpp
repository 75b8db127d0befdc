#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/domain.hpp"

#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/exact/policy.hpp"
#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {
namespace {

LevelRoot undefined_level() {
    return LevelRoot{NaN, -1, NaN};
}

bool valid_target(double target) {
    return target > 0.0 && target < 1.0;
}

}  // namespace

LevelRoot quality_accepted_with(const SamplingPlan& plan, ModelKind kind, double target) {
    if (kind == ModelKind::hypergeometric || !valid_target(target) || plan.stages.empty())
        return undefined_level();
    std::int64_t evaluations = 0;
    const auto f = [&](double q) {
        ++evaluations;
        return operating_point(plan, kind, q).pa - target;
    };
    double low = 0.0;
    double high = 1.0;
    double f_low = 1.0 - target;
    double f_high = f(high);
    if (kind == ModelKind::poisson) {
        // Pa(u) for the mean u per unit; the count's mean at the last stage is
        // u times the total sample, so start where it exceeds the last ac.
        const double total = static_cast<double>(cumulative_sample_size(plan));
        high = (static_cast<double>(plan.stages.back().ac) + 1.0) / total;
        f_high = f(high);
        while (f_high > 0.0 && std::isfinite(high)) {
            low = high;
            f_low = f_high;
            high *= 2.0;
            f_high = f(high);
        }
    }
    if (std::isnan(f_high) || f_high > 0.0) return undefined_level();
    if (f_high == 0.0) return LevelRoot{high, -1, target, evaluations};
    std::uintmax_t iterations = 400;
    const auto bracket = boost::math::tools::toms748_solve(
        f, low, high, f_low, f_high,
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations, policy());
    const double pa_first = f(bracket.first) + target;
    const double pa_second = f(bracket.second) + target;
    if (std::fabs(pa_first - target) <= std::fabs(pa_second - target))
        return LevelRoot{bracket.first, -1, pa_first, evaluations};
    return LevelRoot{bracket.second, -1, pa_second, evaluations};
}

namespace {

LevelRoot lot_level(std::int64_t d, std::int64_t lot, double pa, std::int64_t evaluations) {
    return LevelRoot{static_cast<double>(d) / static_cast<double>(lot), d, pa, evaluations};
}

// Where Pa, which falls as D grows, first meets `reached`: the largest D
// below it and the smallest D at it, each with its Pa, by bisection on D.
// Pa(0) = 1 and Pa(N) = 0 (every stage's acceptance number is below the
// sample size up to it), so `reached` holds at N and not at 0 for every
// target in (0, 1).
struct LotStep {
    std::int64_t before;
    double pa_before;
    std::int64_t at;
    double pa_at;
    std::int64_t evaluations;
};

template <class Reached>
LotStep lot_step(const SamplingPlan& plan, std::int64_t lot, Reached reached) {
    LotStep step{0, 1.0, lot, 0.0, 0};
    while (step.at - step.before > 1) {
        const std::int64_t mid = step.before + (step.at - step.before) / 2;
        const double pa = operating_point_in_lot(plan, lot, mid).pa;
        ++step.evaluations;
        if (reached(pa)) {
            step.at = mid;
            step.pa_at = pa;
        } else {
            step.before = mid;
            step.pa_before = pa;
        }
    }
    return step;
}

}  // namespace

LevelRoot largest_lot_quality_accepted_at_least(const SamplingPlan& plan, std::int64_t lot, double target) {
    if (!valid_target(target) || !lot_holds_plan(plan, lot)) return undefined_level();
    const LotStep step = lot_step(plan, lot, [target](double pa) { return !(pa >= target); });
    return lot_level(step.before, lot, step.pa_before, step.evaluations);
}

LevelRoot smallest_lot_quality_accepted_at_most(const SamplingPlan& plan, std::int64_t lot, double target) {
    if (!valid_target(target) || !lot_holds_plan(plan, lot)) return undefined_level();
    const LotStep step = lot_step(plan, lot, [target](double pa) { return pa <= target; });
    return lot_level(step.at, lot, step.pa_at, step.evaluations);
}

LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double acceptance_yield,
                       double rejection_yield) {
    if (!valid_target(acceptance_yield) || !valid_target(rejection_yield))
        return LevelRoots{undefined_level(), undefined_level(), undefined_level()};
    if (model.kind == ModelKind::hypergeometric) {
        return LevelRoots{largest_lot_quality_accepted_at_least(plan, model.lot, acceptance_yield),
                          smallest_lot_quality_accepted_at_most(plan, model.lot, 0.5),
                          smallest_lot_quality_accepted_at_most(plan, model.lot, 1.0 - rejection_yield)};
    }
    return LevelRoots{quality_accepted_with(plan, model.kind, acceptance_yield),
                      quality_accepted_with(plan, model.kind, 0.5),
                      quality_accepted_with(plan, model.kind, 1.0 - rejection_yield)};
}

LevelRoots level_roots(const SamplingPlan& plan, const Model& model, double yield) {
    return level_roots(plan, model, yield, yield);
}

}  // namespace varnoke::exact
