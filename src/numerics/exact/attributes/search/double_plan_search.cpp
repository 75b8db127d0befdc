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

// The work of the search is counted in terms of the acceptance sums, about a
// nanosecond each on the machine measured. A probability of a stage count
// costs about a microsecond (Boost's binomial and Poisson) or three (a lot),
// more where the count spreads wider: its tails take about 11 ns (in a lot
// 23 ns) per unit of the count's standard deviation.
std::int64_t probability_work(const DesignPoints& points, int j, std::int64_t n) {
    const double q = points.quality[j];
    const double variance = static_cast<double>(n) * (points.kind == ModelKind::poisson ? q : q * (1.0 - q));
    const double spread = std::sqrt(variance);
    return points.kind == ModelKind::hypergeometric ? 3000 + static_cast<std::int64_t>(24.0 * spread)
                                                    : 1000 + static_cast<std::int64_t>(12.0 * spread);
}

// The counts whose probabilities are kept: the acceptance sums ask for the
// small ones again and again; a larger one is computed each time it is
// asked for. The entries of one point's tables are at most HELD_ENTRIES
// (64 MB); beyond, probabilities are computed each time, which the work
// limit soon stops. Every entry made counts as a unit of work.
constexpr std::int64_t TABLED_COUNTS = std::int64_t{1} << 16;
constexpr std::int64_t HELD_ENTRIES = std::int64_t{1} << 23;

// Probabilities of the stage counts of a double plan (m, m) at one point,
// computed when first asked for; `work` counts each one computed.
class DoubleTables {
public:
    DoubleTables(const DesignPoints& points, int j, std::int64_t m, std::int64_t& work, std::int64_t limit)
        : points_(points),
          j_(j),
          m_(m),
          x1_(points.first(j, m)),
          probability_work_(probability_work(points, j, m)),
          work_(work),
          limit_(limit) {}

    double first_pdf(std::int64_t x) {
        return cached(pdf_, x, [&] { return x1_.pdf(x); });
    }
    double first_cdf(std::int64_t x) {
        if (x < 0) return 0.0;
        if (x >= x1_.most()) return 1.0;
        return cached(cdf_, x, [&] { return x1_.cdf(x); });
    }

    // P(X2 <= k | X1 = x).
    double second_cdf(std::int64_t x, std::int64_t k) {
        if (k < 0) return 0.0;
        if (points_.kind != ModelKind::hypergeometric) return first_cdf(k);
        if (k >= m_) return 1.0;  // the second sample holds at most m
        const auto compute = [&] { return points_.second(j_, m_, x, m_).cdf(k); };
        if (x >= TABLED_COUNTS) {
            work_ += probability_work_;
            return compute();
        }
        if (second_.size() <= static_cast<std::size_t>(x)) {
            hold(static_cast<std::int64_t>(x + 1 - static_cast<std::int64_t>(second_.size())));
            second_.resize(static_cast<std::size_t>(x) + 1);
        }
        return cached(second_[static_cast<std::size_t>(x)], k, compute);
    }

    // Pa of the plan m/ac1/re1 + m/ac2/(ac2 + 1); the terms summed count as
    // work. The probabilities are looked up (or computed) before the sum, so
    // that the sum's loop makes no calls; its order is that of x. Past the
    // work limit nothing more is computed and Pa is given as 0: the caller
    // checks the work before it takes a plan.
    double acceptance(std::int64_t ac1, std::int64_t re1, std::int64_t ac2) {
        if (work_ > limit_) return 0.0;
        work_ += re1 - ac1;
        if (points_.kind != ModelKind::hypergeometric && reach(pdf_, re1 - 1) &&
            reach(cdf_, std::min(ac2 - ac1, x1_.most()) - 1))
            return tabled_acceptance(ac1, re1, ac2);
        terms_.clear();
        for (std::int64_t x = ac1 + 1; x < re1; ++x)
            terms_.push_back(first_pdf(x) * second_cdf(x, ac2 - x));
        double pa = first_cdf(ac1);
        for (const double term : terms_)
            pa += term;
        return pa;
    }

private:
    // Binomial and Poisson, where X2 is X1's twin: the probabilities of the
    // counts 0 ... up to what the sum asks for are all in the tables (each
    // computed once), and the sum reads them without a call.
    double tabled_acceptance(std::int64_t ac1, std::int64_t re1, std::int64_t ac2) {
        const std::int64_t most = x1_.most();
        fill(pdf_, pdf_known_, re1, [&](std::int64_t x) { return x1_.pdf(x); });
        fill(cdf_, cdf_known_, std::min(ac2 - ac1, most), [&](std::int64_t k) { return x1_.cdf(k); });
        double pa = first_cdf(ac1);
        const double* pdf = pdf_.data();
        const double* cdf = cdf_.data();
        for (std::int64_t x = ac1 + 1; x < re1; ++x) {
            const std::int64_t k = ac2 - x;
            pa += pdf[x] * (k < 0 ? 0.0 : k >= most ? 1.0 : cdf[k]);
        }
        return pa;
    }

    bool room_for(std::int64_t entries) const { return held_ + entries <= HELD_ENTRIES; }
    void hold(std::int64_t entries) {
        held_ += entries;
        work_ += entries;
    }
    // Grows `table` to hold index i (and twice its size), if the tables have room.
    bool reach(std::vector<double>& table, std::int64_t i) {
        if (i < 0) return true;
        const auto k = static_cast<std::size_t>(i);
        if (k < table.size()) return true;
        const std::size_t size = std::max(k + 1, std::min(2 * table.size(), std::size_t{TABLED_COUNTS}));
        const auto grown = static_cast<std::int64_t>(size - table.size());
        if (i >= TABLED_COUNTS || !room_for(grown)) return false;
        hold(grown);
        table.resize(size, unset);
        return true;
    }

    template <class Compute>
    double cached(std::vector<double>& table, std::int64_t i, Compute compute) {
        if (!reach(table, i)) {
            work_ += probability_work_;
            return compute();
        }
        double& value = table[static_cast<std::size_t>(i)];
        if (value == unset) {
            work_ += probability_work_;
            value = compute();
        }
        return value;
    }

    // Makes table[0 ... end - 1] known, `known` of them already; the caller
    // has made the table reach end - 1.
    template <class Compute>
    void fill(std::vector<double>& table, std::int64_t& known, std::int64_t end, Compute compute) {
        if (end <= known) return;
        for (std::int64_t i = known; i < end; ++i) {
            double& value = table[static_cast<std::size_t>(i)];
            if (value != unset) continue;
            work_ += probability_work_;
            value = compute(i);
        }
        known = end;
    }

    const DesignPoints& points_;
    int j_;
    std::int64_t m_;
    StageCount x1_;
    std::int64_t probability_work_;
    std::int64_t& work_;
    std::int64_t limit_;
    std::int64_t held_ = 0;  // entries of the tables
    std::vector<double> pdf_, cdf_;
    std::int64_t pdf_known_ = 0, cdf_known_ = 0;  // leading entries of the tables all known
    std::vector<std::vector<double>> second_;
    std::vector<double> terms_;
};

}  // namespace

Design search_double_plan(const DesignPoints& points, double alpha, double beta, std::int64_t work_limit) {
    const double least_at_p1 = 1.0 - alpha;
    const std::int64_t limit = points.largest_sample();
    const std::int64_t most_powerful = smallest_most_powerful_sample(points, alpha, beta);
    std::int64_t work = 0;
    const auto refused = [&](SearchStatus status) {
        Design d;
        d.status = status;
        d.work = work;
        return d;
    };
    for (std::int64_t m = std::max<std::int64_t>(1, (most_powerful + 1) / 2); 2 * m <= limit; ++m) {
        if (work > work_limit) return refused(SearchStatus::work_limit_reached);
        DoubleTables at_p1(points, 0, m, work, work_limit), at_p2(points, 1, m, work, work_limit);
        // re1 - 1 may not exceed the largest c with P(X1 + X2 <= c | p2) <= beta.
        const StageCount both_at_p2 = points.first(1, 2 * m);
        const std::int64_t re1_bound = first_where(0, 2 * m, [&](std::int64_t c) {
            work += probability_work(points, 1, 2 * m);
            return both_at_p2.cdf(c) > beta;
        });
        for (std::int64_t ac1 = 0; ac1 < m && at_p2.first_cdf(ac1) <= beta; ++ac1) {
            for (std::int64_t re1 = ac1 + 2; re1 <= re1_bound; ++re1) {
                if (work > work_limit) return refused(SearchStatus::work_limit_reached);
                const std::int64_t lowest_ac2 = std::max(re1 - 1, ac1);
                const std::int64_t highest_ac2 = 2 * m - 1;
                if (lowest_ac2 > highest_ac2) break;
                if (at_p1.acceptance(ac1, re1, highest_ac2) < least_at_p1) continue;
                const std::int64_t ac2 = first_where(lowest_ac2, highest_ac2, [&](std::int64_t a) {
                    return at_p1.acceptance(ac1, re1, a) >= least_at_p1;
                });
                const bool meets_p2 = at_p2.acceptance(ac1, re1, ac2) <= beta;
                // Past the limit the sums above were cut short.
                if (work > work_limit) return refused(SearchStatus::work_limit_reached);
                if (meets_p2) {
                    Design d;
                    d.plan = SamplingPlan{{Stage{m, ac1, re1}, Stage{m, ac2, ac2 + 1}}};
                    d.work = work;
                    return d;
                }
            }
        }
    }
    return refused(beyond_largest_sample(points));
}

}  // namespace varnoke::exact::detail
