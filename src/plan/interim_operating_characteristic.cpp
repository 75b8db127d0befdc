// INTERIM: a plain implementation of the operating-characteristic interface
// of the numerics library, so that the command can be built and tried before
// the library's own implementation is merged. Delete this file then.
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>

#include "numerics/operating_characteristic.hpp"

namespace varnoke {

std::int64_t cumulative_sample_size(const SamplingPlan& plan, std::size_t stages) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < plan.stages.size() && i < stages; ++i)
        total += plan.stages[i].n;
    return total;
}

std::optional<std::string> broken_plan_rule(const SamplingPlan& plan) {
    if (plan.stages.empty()) return "a plan needs at least one stage";
    std::int64_t total = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        total += s.n;
        if (s.n < 1) return "every sample size must be at least 1";
        if (!(s.ac < s.re)) return "every stage must have ac < re";
        if (i > 0 && (s.ac < plan.stages[i - 1].ac || s.re < plan.stages[i - 1].re))
            return "acceptance and rejection numbers may not decrease from stage to stage";
        if (s.ac >= total) return "the acceptance number must be below the cumulative sample size";
    }
    if (plan.stages.back().re != plan.stages.back().ac + 1) return "the last stage must have re = ac + 1";
    return std::nullopt;
}

std::int64_t defectives_in_lot(double p, std::int64_t lot) {
    return static_cast<std::int64_t>(std::llround(p * static_cast<double>(lot)));
}

namespace {

template <class Pmf>
OperatingPoint walk(const SamplingPlan& plan, Pmf pmf) {
    OperatingPoint point;
    std::vector<double> alive{1.0};  // P(k found so far, still undecided)
    std::int64_t taken = 0;
    for (const Stage& stage : plan.stages) {
        StageDecision decision;
        point.asn += static_cast<double>(stage.n) * [&] {
            double s = 0;
            for (double a : alive) s += a;
            return s;
        }();
        std::vector<double> next(alive.size() + static_cast<std::size_t>(stage.n), 0.0);
        for (std::size_t k = 0; k < alive.size(); ++k) {
            if (alive[k] == 0.0) continue;
            for (std::int64_t j = 0; j <= stage.n; ++j)
                next[k + static_cast<std::size_t>(j)] += alive[k] * pmf(taken, static_cast<std::int64_t>(k), stage.n, j);
        }
        for (std::size_t k = 0; k < next.size(); ++k) {
            const auto kk = static_cast<std::int64_t>(k);
            if (kk <= stage.ac) {
                decision.accept += next[k];
                decision.found_when_accepted += next[k] * static_cast<double>(k);
                next[k] = 0.0;
            } else if (kk >= stage.re) {
                decision.reject += next[k];
                next[k] = 0.0;
            }
        }
        taken += stage.n;
        alive = std::move(next);
        point.pa += decision.accept;
        point.stages.push_back(decision);
    }
    return point;
}

}  // namespace

OperatingPoint operating_point(const SamplingPlan& plan, ModelKind kind, double quality) {
    if (kind == ModelKind::poisson) {
        return walk(plan, [quality](std::int64_t, std::int64_t, std::int64_t n, std::int64_t j) {
            const double mean = static_cast<double>(n) * quality;
            if (mean == 0.0) return j == 0 ? 1.0 : 0.0;
            return boost::math::pdf(boost::math::poisson_distribution<>(mean), static_cast<double>(j));
        });
    }
    return walk(plan, [quality](std::int64_t, std::int64_t, std::int64_t n, std::int64_t j) {
        return boost::math::pdf(boost::math::binomial_distribution<>(static_cast<double>(n), quality),
                                static_cast<double>(j));
    });
}

OperatingPoint operating_point_in_lot(const SamplingPlan& plan, std::int64_t lot, std::int64_t defectives) {
    return walk(plan, [lot, defectives](std::int64_t taken, std::int64_t found, std::int64_t n, std::int64_t j) {
        const std::int64_t left = lot - taken;
        const std::int64_t bad = defectives - found;
        if (bad < 0 || j > bad || n - j > left - bad) return 0.0;
        return boost::math::pdf(
            boost::math::hypergeometric_distribution<>(static_cast<unsigned>(bad), static_cast<unsigned>(n),
                                                       static_cast<unsigned>(left)),
            static_cast<unsigned>(j));
    });
}

}  // namespace varnoke
