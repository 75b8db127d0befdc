// The smallest double plan with n2 = n1 that meets both points, in the order
// of plan_search.hpp, where the method and its argument are.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/exact/attributes/search/detail/searches.hpp"

namespace varnoke::exact::detail {
namespace {

constexpr double unset = -1.0;

// Probabilities of the stage counts of a double plan (m, m) at one point,
// computed when first asked for.
class DoubleTables {
public:
    DoubleTables(const DesignPoints& points, int j, std::int64_t m)
        : points_(points), j_(j), m_(m), x1_(points.first(j, m)) {}

    double first_pdf(std::int64_t x) {
        return cached(pdf_, x, [&] { return x1_.pdf(x); });
    }
    double first_cdf(std::int64_t x) {
        return x < 0 ? 0.0 : cached(cdf_, x, [&] { return x1_.cdf(x); });
    }

    // P(X2 <= k | X1 = x).
    double second_cdf(std::int64_t x, std::int64_t k) {
        if (k < 0) return 0.0;
        if (points_.kind != ModelKind::hypergeometric) return first_cdf(k);
        if (second_.size() <= static_cast<std::size_t>(x)) second_.resize(static_cast<std::size_t>(x) + 1);
        return cached(second_[static_cast<std::size_t>(x)], k,
                      [&] { return points_.second(j_, m_, x, m_).cdf(k); });
    }

    // `work` counts the terms summed, the unit of the search's work limit.
    double acceptance(std::int64_t ac1, std::int64_t re1, std::int64_t ac2, std::int64_t& work) {
        double pa = first_cdf(ac1);
        for (std::int64_t x = ac1 + 1; x < re1; ++x)
            pa += first_pdf(x) * second_cdf(x, ac2 - x);
        work += re1 - ac1;
        return pa;
    }

private:
    template <class Compute>
    static double cached(std::vector<double>& table, std::int64_t i, Compute compute) {
        const auto k = static_cast<std::size_t>(i);
        if (table.size() <= k) table.resize(std::max(k + 1, 2 * table.size()), unset);
        if (table[k] == unset) table[k] = compute();
        return table[k];
    }

    const DesignPoints& points_;
    int j_;
    std::int64_t m_;
    StageCount x1_;
    std::vector<double> pdf_, cdf_;
    std::vector<std::vector<double>> second_;
};

}  // namespace

Design search_double_plan(const DesignPoints& points, double alpha, double beta, std::int64_t work_limit) {
    const double least_at_p1 = 1.0 - alpha;
    const std::int64_t limit = points.largest_sample();
    const std::int64_t most_powerful = smallest_most_powerful_sample(points, alpha, beta);
    std::int64_t work = 0;
    for (std::int64_t m = std::max<std::int64_t>(1, (most_powerful + 1) / 2); 2 * m <= limit; ++m) {
        DoubleTables at_p1(points, 0, m), at_p2(points, 1, m);
        // re1 - 1 may not exceed the largest c with P(X1 + X2 <= c | p2) <= beta.
        const StageCount both_at_p2 = points.first(1, 2 * m);
        const std::int64_t re1_bound =
            first_where(0, 2 * m, [&](std::int64_t c) { return both_at_p2.cdf(c) > beta; });
        for (std::int64_t ac1 = 0; ac1 < m && at_p2.first_cdf(ac1) <= beta; ++ac1) {
            for (std::int64_t re1 = ac1 + 2; re1 <= re1_bound; ++re1) {
                if (work > work_limit) {
                    Design d;
                    d.status = SearchStatus::work_limit_reached;
                    return d;
                }
                const std::int64_t lowest_ac2 = std::max(re1 - 1, ac1);
                const std::int64_t highest_ac2 = 2 * m - 1;
                if (lowest_ac2 > highest_ac2) break;
                if (at_p1.acceptance(ac1, re1, highest_ac2, work) < least_at_p1) continue;
                const std::int64_t ac2 = first_where(lowest_ac2, highest_ac2, [&](std::int64_t a) {
                    return at_p1.acceptance(ac1, re1, a, work) >= least_at_p1;
                });
                if (at_p2.acceptance(ac1, re1, ac2, work) <= beta) {
                    Design d;
                    d.plan = SamplingPlan{{Stage{m, ac1, re1}, Stage{m, ac2, ac2 + 1}}};
                    return d;
                }
            }
        }
    }
    Design d;
    d.status = SearchStatus::lot_too_small;
    return d;
}

}  // namespace varnoke::exact::detail
