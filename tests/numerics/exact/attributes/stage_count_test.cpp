// The stage counts' probabilities: the finite lot's against exact rational
// values (tests/numerics/exact/data/exact_hypergeometric.py) and against Boost.Math's own
// hypergeometric distribution over whole supports; the degenerate cases.
#include "numerics/exact/attributes/stage_count.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/hypergeometric.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnoke::exact {
namespace {

// {N, D, n, k, P(X = k), P(X <= k), P(X > k)}, from exact_hypergeometric.py.
const struct {
    std::int64_t lot, d, n, k;
    double pdf, cdf, ccdf;
} exact[] = {
    {100, 5, 50, 2, 0.31891075705508698, 0.5, 0.5},
    {100, 15, 50, 2, 0.0017159025747986519, 0.0019098846104849275, 0.99809011538951509},
    {1000, 50, 67, 6, 0.066994491372965301, 0.95635916680271638, 0.043640833197283652},
    {1000, 150, 67, 6, 0.05376159799399606, 0.099421867722636184, 0.90057813227736383},
    {200000, 2000, 315, 2, 0.21286260660902839, 0.38901562943484802, 0.61098437056515198},
    {100000, 1000, 2000, 30, 0.0079027712650695976, 0.98774949704437676, 0.012250502955623232},
    {100000, 1000, 2000, 5, 4.6454125698361739e-05, 6.0351667162181666e-05, 0.99993964833283777},
    {5000, 2500, 2500, 1300, 0.00041349825495518716, 0.9978620242886328, 0.0021379757113671825},
    {20000, 19000, 300, 290, 0.04694616595711202, 0.93644011050826648, 0.063559889491733565},
    {8010019, 7769718, 10, 0, 5.9039331199104056e-16, 5.9039331199104056e-16, 0.99999999999999944},
    {8010019, 7769718, 10, 9, 0.22806983666639993, 0.2625764093468369, 0.7374235906531631},
    {8010019, 240301, 10, 0, 0.7374235906531631, 0.7374235906531631, 0.2625764093468369},
};

TEST(LotCount, EqualsExactRationalValues) {
    for (const auto& e : exact) {
        SCOPED_TRACE(testing::Message() << "N=" << e.lot << " D=" << e.d << " n=" << e.n << " k=" << e.k);
        const StageCount x = StageCount::hypergeometric(e.lot, e.d, e.n);
        EXPECT_NEAR(x.pdf(e.k), e.pdf, 1e-14 * e.pdf);
        EXPECT_NEAR(x.cdf(e.k), e.cdf, 1e-14 * e.cdf);
        EXPECT_NEAR(x.ccdf(e.k), e.ccdf, 1e-14 * e.ccdf);
    }
}

TEST(LotCount, EqualsBoostHypergeometricOverTheSupport) {
    const struct {
        std::int64_t lot, d, n;
    } cases[] = {{100, 5, 50}, {150, 40, 100}, {1000, 150, 67}, {3000, 30, 2900}, {200000, 2000, 315}};
    for (const auto& c : cases) {
        const boost::math::hypergeometric_distribution<double> h(unsigned(c.d), unsigned(c.n),
                                                                 unsigned(c.lot));
        const StageCount x = StageCount::hypergeometric(c.lot, c.d, c.n);
        for (std::int64_t k = x.least(); k < x.most(); ++k) {
            SCOPED_TRACE(testing::Message() << "N=" << c.lot << " D=" << c.d << " n=" << c.n << " k=" << k);
            const double pdf = boost::math::pdf(h, unsigned(k)), cdf = boost::math::cdf(h, unsigned(k)),
                         ccdf = boost::math::cdf(boost::math::complement(h, unsigned(k)));
            // Relative, but for subnormal values, which carry fewer digits.
            const auto tol = [](double v) { return std::max(1e-12 * v, 1e-300); };
            EXPECT_NEAR(x.pdf(k), pdf, tol(pdf));
            EXPECT_NEAR(x.cdf(k), cdf, tol(cdf));
            EXPECT_NEAR(x.ccdf(k), ccdf, tol(ccdf));
        }
    }
}

TEST(StageCount, DegenerateCountsAndPartialMeans) {
    const StageCount none = StageCount::poisson(0.0);
    EXPECT_EQ(none.pdf(0), 1.0);
    EXPECT_EQ(none.cdf(0), 1.0);
    EXPECT_EQ(none.ccdf(0), 0.0);
    const StageCount all = StageCount::binomial(7, 1.0);
    EXPECT_EQ(all.pdf(7), 1.0);
    EXPECT_EQ(all.cdf(6), 0.0);
    const StageCount whole_lot = StageCount::hypergeometric(10, 4, 10);
    EXPECT_EQ(whole_lot.pdf(4), 1.0);
    EXPECT_EQ(whole_lot.cdf(3), 0.0);
    // E[X ; X <= k] against the sum of k P(X = k).
    for (const StageCount& x :
         {StageCount::binomial(40, 0.1), StageCount::poisson(3.5), StageCount::hypergeometric(100, 15, 50)}) {
        double sum = 0.0;
        for (std::int64_t k = 0; k <= 12; ++k) {
            sum += double(k) * x.pdf(k);
            EXPECT_NEAR(x.partial_mean(k), sum, 1e-14 * std::max(1.0, sum)) << k;
        }
    }
}

}  // namespace
}  // namespace varnoke::exact
