// AOQ and ATI of rectifying inspection: single plans against their closed
// forms, multiple plans against an enumeration of every outcome of the stage
// counts in long double, for the binomial, Poisson and finite-lot models.
#include "numerics/exact/attributes/rectifying_sampling.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace varnoke::exact {
namespace {

using Real = long double;

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

// ---- single plans: the textbook closed forms -----------------------------

TEST(SinglePlanRectifying, BinomialEqualsClosedForms) {
    const struct {
        std::int64_t n, ac, lot;
        double p;
    } cases[] = {{50, 2, 1000, 0.05}, {125, 3, 5000, 0.01}, {770, 4, 5000, 0.0025},   {65, 3, 5000, 0.045},
                 {100, 0, 100, 0.02}, {20, 19, 21, 0.9},    {2000, 150, 100000, 0.07}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.ac << " N " << c.lot << " at " << c.p);
        const RectifyingPoint r =
            exact::rectifying_point(single(c.n, c.ac), exact::ModelKind::binomial, c.lot, c.p);
        const double pa =
            boost::math::cdf(boost::math::binomial_distribution<double>(double(c.n), c.p), double(c.ac));
        const double n = double(c.n), lot = double(c.lot);
        EXPECT_NEAR(r.aoq, pa * c.p * (lot - n) / lot, 1e-12 * c.p);
        EXPECT_NEAR(r.ati, n + (1.0 - pa) * (lot - n), 1e-12 * lot);
        EXPECT_EQ(r.pa, pa);
        EXPECT_EQ(r.asn, n);
    }
}

// In a lot holding D the units left in an accepted lot are D - X, X the
// count in the sample: AOQ = E[(D - X) ; X <= c] / N.
TEST(SinglePlanRectifying, LotEqualsTheExpectationOfWhatIsLeft) {
    const struct {
        std::int64_t n, ac, lot, d;
    } cases[] = {{50, 2, 100, 5},   {50, 2, 100, 15}, {13, 0, 60, 4},
                 {80, 7, 1000, 60}, {10, 9, 10, 5},   {5, 1, 40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.ac << " N " << c.lot << " D " << c.d);
        const RectifyingPoint r = exact::rectifying_point_in_lot(single(c.n, c.ac), c.lot, c.d);
        const boost::math::hypergeometric_distribution<double> h(unsigned(c.d), unsigned(c.n),
                                                                 unsigned(c.lot));
        double left = 0.0, pa = 0.0;
        for (std::int64_t x = std::max<std::int64_t>(0, c.n + c.d - c.lot); x <= std::min(c.ac, c.d); ++x) {
            const double px = boost::math::pdf(h, unsigned(x));
            left += double(c.d - x) * px;
            pa += px;
        }
        EXPECT_NEAR(r.aoq, left / double(c.lot), 1e-12);
        EXPECT_NEAR(r.ati, double(c.n) + (1.0 - pa) * double(c.lot - c.n), 1e-12 * double(c.lot));
    }
}

// ---- multiple plans against an enumeration -------------------------------

// Every path of stage counts (d_1, ..., d_k) that the plan follows: its
// probability, and whether and where it ends.
struct Expected {
    Real aoq = 0, ati = 0, pa = 0;
};

// Counts run to the stage's n, or to `max_count` when that is not negative.
// `pmf(i, sampled, found, y)`: P(stage i count = y) after `sampled` units with
// `found` nonconforming; `left(i, found)` what an acceptance at stage i
// leaves in the lot (the AOQ's numerator).
Expected enumerate(const SamplingPlan& plan, std::int64_t lot, std::int64_t max_count,
                   const std::function<Real(std::size_t, std::int64_t, std::int64_t, std::int64_t)>& pmf,
                   const std::function<Real(std::size_t, std::int64_t, std::int64_t)>& left) {
    Expected e;
    std::function<void(std::size_t, std::int64_t, std::int64_t, Real)> walk =
        [&](std::size_t i, std::int64_t sampled, std::int64_t found, Real weight) {
            const Stage& s = plan.stages[i];
            for (std::int64_t y = 0; y <= (max_count < 0 ? s.n : max_count); ++y) {
                const Real w = weight * pmf(i, sampled, found, y);
                if (w == 0) continue;
                const std::int64_t total = found + y, cum = sampled + s.n;
                if (total <= s.ac) {
                    e.pa += w;
                    e.ati += w * Real(cum);
                    e.aoq += w * left(i, cum, total) / Real(lot);
                } else if (total >= s.re) {
                    e.ati += w * Real(lot);
                } else {
                    walk(i + 1, cum, total, w);
                }
            }
        };
    walk(0, 0, 0, 1);
    return e;
}

Real choose(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n) return 0;
    Real r = 1;
    for (std::int64_t j = 1; j <= k; ++j)
        r = r * Real(n - k + j) / Real(j);
    return r;
}

Real binomial_pmf(std::int64_t n, Real p, std::int64_t y) {
    return choose(n, y) * std::pow(p, Real(y)) * std::pow(1 - p, Real(n - y));
}

const SamplingPlan multiple_plans[] = {
    {{{20, 1, 4}, {20, 4, 5}}},
    {{{13, 0, 3}, {26, 3, 4}}},
    {{{10, 0, 3}, {10, 2, 4}, {10, 4, 5}}},
    {{{8, 0, 2}, {8, 1, 3}, {8, 2, 4}, {8, 3, 4}}},
};

TEST(MultiplePlanRectifying, BinomialAndPoissonEqualEnumeration) {
    for (const SamplingPlan& plan : multiple_plans) {
        for (const std::int64_t lot : {std::int64_t{60}, std::int64_t{500}}) {
            for (const double p : {0.01, 0.05, 0.12, 0.3}) {
                SCOPED_TRACE(testing::Message() << plan.stages.size() << " stages, n1 " << plan.stages[0].n
                                                << ", N " << lot << ", p " << p);
                const auto left = [&](std::size_t, std::int64_t cum, std::int64_t) {
                    return Real(p) * Real(lot - cum);
                };
                const Expected b = enumerate(
                    plan, lot, -1,
                    [&](std::size_t i, std::int64_t, std::int64_t, std::int64_t y) {
                        return binomial_pmf(plan.stages[i].n, p, y);
                    },
                    left);
                const RectifyingPoint rb = exact::rectifying_point(plan, exact::ModelKind::binomial, lot, p);
                EXPECT_NEAR(rb.aoq, double(b.aoq), 1e-12 * p);
                EXPECT_NEAR(rb.ati, double(b.ati), 1e-12 * double(lot));
                EXPECT_NEAR(rb.pa, double(b.pa), 1e-12);

                // Poisson: counts up to 80 carry all but e^-80 of the weight here.
                const Expected u = enumerate(
                    plan, lot, 80,
                    [&](std::size_t i, std::int64_t, std::int64_t, std::int64_t y) {
                        const Real m = Real(plan.stages[i].n) * Real(p);
                        return std::exp(Real(y) * std::log(m) - m - std::lgamma(Real(y) + 1));
                    },
                    left);
                const RectifyingPoint ru = exact::rectifying_point(plan, exact::ModelKind::poisson, lot, p);
                EXPECT_NEAR(ru.aoq, double(u.aoq), 1e-12 * p);
                EXPECT_NEAR(ru.ati, double(u.ati), 1e-12 * double(lot));
            }
        }
    }
}

TEST(MultiplePlanRectifying, LotEqualsEnumeration) {
    for (const SamplingPlan& plan : multiple_plans) {
        const std::int64_t lot = 60;
        for (const std::int64_t d : {0, 1, 3, 7, 15, 40, 60}) {
            SCOPED_TRACE(testing::Message()
                         << plan.stages.size() << " stages, n1 " << plan.stages[0].n << ", D " << d);
            const Expected e = enumerate(
                plan, lot, -1,
                [&](std::size_t i, std::int64_t sampled, std::int64_t found, std::int64_t y) {
                    const std::int64_t rest = lot - sampled, bad = d - found, n = plan.stages[i].n;
                    return choose(bad, y) * choose(rest - bad, n - y) / choose(rest, n);
                },
                [&](std::size_t, std::int64_t, std::int64_t found) { return Real(d - found); });
            const RectifyingPoint r = exact::rectifying_point_in_lot(plan, lot, d);
            EXPECT_NEAR(r.aoq, double(e.aoq), 1e-12);
            EXPECT_NEAR(r.ati, double(e.ati), 1e-12 * double(lot));
            EXPECT_NEAR(r.pa, double(e.pa), 1e-12);
        }
    }
}

// ---- edges ----------------------------------------------------------------

TEST(Rectifying, EdgesAndArgumentsOutOfRange) {
    // A lot inspected whole leaves nothing and inspects N.
    const RectifyingPoint whole = exact::rectifying_point(single(50, 2), exact::ModelKind::binomial, 50, 0.1);
    EXPECT_EQ(whole.aoq, 0.0);
    EXPECT_DOUBLE_EQ(whole.ati, 50.0);
    // Perfect lots: all accepted at the sample, nothing goes out.
    const RectifyingPoint perfect =
        exact::rectifying_point(multiple_plans[0], exact::ModelKind::binomial, 500, 0.0);
    EXPECT_EQ(perfect.aoq, 0.0);
    EXPECT_DOUBLE_EQ(perfect.ati, 20.0);
    // Every unit bad: every lot rejected and screened.
    const RectifyingPoint all_bad = exact::rectifying_point_in_lot(single(10, 3), 40, 40);
    EXPECT_EQ(all_bad.aoq, 0.0);
    EXPECT_DOUBLE_EQ(all_bad.ati, 40.0);
    // A lot smaller than the sample, qualities out of range, the lot model
    // through the fraction interface: NaN.
    EXPECT_TRUE(std::isnan(exact::rectifying_point(single(50, 2), exact::ModelKind::binomial, 49, 0.1).aoq));
    EXPECT_TRUE(std::isnan(exact::rectifying_point(single(50, 2), exact::ModelKind::binomial, 100, 1.5).ati));
    EXPECT_TRUE(
        std::isnan(exact::rectifying_point(single(50, 2), exact::ModelKind::hypergeometric, 100, 0.1).aoq));
    EXPECT_TRUE(std::isnan(exact::rectifying_point_in_lot(single(50, 2), 100, 101).aoq));
    EXPECT_TRUE(std::isnan(exact::rectifying_point_in_lot(multiple_plans[0], 39, 3).ati));
}

}  // namespace
}  // namespace varnoke::exact
