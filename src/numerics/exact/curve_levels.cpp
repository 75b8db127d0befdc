#include "numerics/exact/curve_levels.hpp"

#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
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

LevelRoot lot_level(std::int64_t d, std::int64_t lot, double pa) {
    return LevelRoot{static_cast<double>(d) / static_cast<double>(lot), d, pa};
}

// The first D where `reached(Pa(D))` holds, with the D before it: Pa(0) = 1
// does not reach a target below 1, Pa(N) = 0 reaches every target above 0.
template <class Reached>
void lot_step(const FallingOc& pa, std::int64_t lot, Reached reached, LevelRoot& before, LevelRoot& at) {
    std::int64_t low = 0, high = lot;
    double pa_low = 1.0, pa_high = 0.0;
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        const double value = pa(static_cast<double>(mid) / static_cast<double>(lot));
        if (reached(value)) {
            high = mid;
            pa_high = value;
        } else {
            low = mid;
            pa_low = value;
        }
    }
    before = lot_level(low, lot, pa_low);
    at = lot_level(high, lot, pa_high);
}

}  // namespace

LevelRoot curve_quality_accepted_with(const FallingOc& pa, ModelKind kind, double target,
                                      double poisson_start) {
    if (kind == ModelKind::hypergeometric || !valid_target(target)) return undefined_level();
    const auto f = [&](double q) { return pa(q) - target; };
    double low = 0.0, high = 1.0;
    double f_low = 1.0 - target;
    double f_high = f(high);
    if (kind == ModelKind::poisson) {
        high = poisson_start > 0.0 ? poisson_start : 0.01;
        f_high = f(high);
        while (f_high > 0.0 && std::isfinite(high)) {
            low = high;
            f_low = f_high;
            high *= 2.0;
            f_high = f(high);
        }
    }
    if (std::isnan(f_high) || f_high > 0.0) return undefined_level();
    if (f_high == 0.0) return LevelRoot{high, -1, target};
    std::uintmax_t iterations = 400;
    const auto bracket = boost::math::tools::toms748_solve(
        f, low, high, f_low, f_high,
        boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits), iterations, policy());
    const double pa_first = f(bracket.first) + target;
    const double pa_second = f(bracket.second) + target;
    if (std::fabs(pa_first - target) <= std::fabs(pa_second - target))
        return LevelRoot{bracket.first, -1, pa_first};
    return LevelRoot{bracket.second, -1, pa_second};
}

LevelRoots curve_levels(const FallingOc& pa, const Model& model, double acceptance_yield,
                        double rejection_yield, double poisson_start) {
    if (!valid_target(acceptance_yield) || !valid_target(rejection_yield))
        return LevelRoots{undefined_level(), undefined_level(), undefined_level()};
    if (model.kind != ModelKind::hypergeometric) {
        return LevelRoots{curve_quality_accepted_with(pa, model.kind, acceptance_yield, poisson_start),
                          curve_quality_accepted_with(pa, model.kind, 0.5, poisson_start),
                          curve_quality_accepted_with(pa, model.kind, 1.0 - rejection_yield, poisson_start)};
    }
    if (!is_lot_size(model.lot)) return LevelRoots{undefined_level(), undefined_level(), undefined_level()};
    LevelRoots roots;
    LevelRoot unused;
    const double accept_target = acceptance_yield, reject_target = 1.0 - rejection_yield;
    lot_step(
        pa, model.lot, [&](double v) { return !(v >= accept_target); }, roots.aql, unused);
    lot_step(
        pa, model.lot, [](double v) { return v <= 0.5; }, unused, roots.iql);
    lot_step(
        pa, model.lot, [&](double v) { return v <= reject_target; }, unused, roots.uql);
    return roots;
}

}  // namespace varnoke::exact
