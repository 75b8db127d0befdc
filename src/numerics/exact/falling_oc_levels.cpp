#include "numerics/exact/falling_oc_levels.hpp"

#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

LevelRoot undefined_level() {
    return LevelRoot{NaN, -1, NaN};
}

bool valid_target(double target) {
    return target > 0.0 && target < 1.0;
}

// Where Pa, which falls as D grows, first meets `reached`: the largest D
// below it and the smallest D at it, each with its Pa, by bisection on D.
struct LotStep {
    std::int64_t before = 0;
    double pa_before = 1.0;
    std::int64_t at = 0;
    double pa_at = 0.0;
    std::int64_t evaluations = 0;
};

template <class Reached>
LotStep lot_step(const FallingOc& pa, std::int64_t lot, Reached reached) {
    LotStep step{0, 1.0, lot, 0.0, 0};
    while (step.at - step.before > 1) {
        const std::int64_t mid = step.before + (step.at - step.before) / 2;
        const double value = pa(static_cast<double>(mid) / static_cast<double>(lot));
        ++step.evaluations;
        if (reached(value)) {
            step.at = mid;
            step.pa_at = value;
        } else {
            step.before = mid;
            step.pa_before = value;
        }
    }
    return step;
}

LevelRoot lot_level(std::int64_t d, std::int64_t lot, double pa, std::int64_t evaluations) {
    return LevelRoot{static_cast<double>(d) / static_cast<double>(lot), d, pa, evaluations};
}

}  // namespace

LevelRoot falling_oc_quality_accepted_with(const FallingOc& pa, ModelKind kind, double target,
                                           double poisson_start) {
    if (kind == ModelKind::hypergeometric || !valid_target(target)) return undefined_level();
    std::int64_t evaluations = 0;
    const auto f = [&](double q) {
        ++evaluations;
        return pa(q) - target;
    };
    double low = 0.0;
    double high = 1.0;
    double f_low = 1.0 - target;
    double f_high = 0.0;
    if (kind == ModelKind::poisson) {
        high = poisson_start > 0.0 && std::isfinite(poisson_start) ? poisson_start : 0.01;
        f_high = f(high);
        while (f_high > 0.0 && std::isfinite(high)) {
            low = high;
            f_low = f_high;
            high *= 2.0;
            f_high = f(high);
        }
    } else {
        f_high = f(high);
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

LevelRoot falling_oc_lot_quality_accepted_at_least(const FallingOc& pa, std::int64_t lot, double target) {
    if (!valid_target(target) || !is_lot_size(lot)) return undefined_level();
    const LotStep step = lot_step(pa, lot, [target](double value) { return !(value >= target); });
    return lot_level(step.before, lot, step.pa_before, step.evaluations);
}

LevelRoot falling_oc_lot_quality_accepted_at_most(const FallingOc& pa, std::int64_t lot, double target) {
    if (!valid_target(target) || !is_lot_size(lot)) return undefined_level();
    const LotStep step = lot_step(pa, lot, [target](double value) { return value <= target; });
    return lot_level(step.at, lot, step.pa_at, step.evaluations);
}

LevelRoots falling_oc_levels(const FallingOc& pa, const Model& model, double acceptance_yield,
                             double rejection_yield, double poisson_start) {
    if (!valid_target(acceptance_yield) || !valid_target(rejection_yield))
        return LevelRoots{undefined_level(), undefined_level(), undefined_level()};
    if (model.kind == ModelKind::hypergeometric) {
        return LevelRoots{falling_oc_lot_quality_accepted_at_least(pa, model.lot, acceptance_yield),
                          falling_oc_lot_quality_accepted_at_most(pa, model.lot, 0.5),
                          falling_oc_lot_quality_accepted_at_most(pa, model.lot, 1.0 - rejection_yield)};
    }
    return LevelRoots{falling_oc_quality_accepted_with(pa, model.kind, acceptance_yield, poisson_start),
                      falling_oc_quality_accepted_with(pa, model.kind, 0.5, poisson_start),
                      falling_oc_quality_accepted_with(pa, model.kind, 1.0 - rejection_yield, poisson_start)};
}

}  // namespace varnoke::exact
