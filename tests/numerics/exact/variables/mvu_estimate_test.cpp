// The M-method's estimates: against the closed forms of the incomplete beta
// function I_x(a, a) for small samples and the normal form for sigma known,
// unbiased over the sampling distribution of the mean and s, and the
// published M and estimates.
#include "numerics/exact/variables/mvu_estimate.hpp"

#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "spread_expectation.hpp"

namespace varnoke::exact {
namespace {

constexpr double PI = 3.141592653589793;

// x = (1 - Q sqrt(n)/(n - 1))/2, clamped to [0, 1].
double beta_point(double q, std::int64_t n) {
    const double nn = static_cast<double>(n);
    return std::clamp(0.5 * (1.0 - q * std::sqrt(nn) / (nn - 1.0)), 0.0, 1.0);
}

TEST(MvuEstimate, SigmaUnknownEqualsTheClosedFormsOfSmallSamples) {
    // I_x(a, a) with a = n/2 - 1: n = 3 the arcsine law, n = 4 uniform, n = 6
    // and n = 8 the polynomials of I_x(2, 2) and I_x(3, 3).
    const struct {
        std::int64_t n;
        std::function<double(double)> closed;
    } forms[] = {
        {3, [](double x) { return 2.0 / PI * std::asin(std::sqrt(x)); }},
        {4, [](double x) { return x; }},
        {6, [](double x) { return x * x * (3.0 - 2.0 * x); }},
        {8, [](double x) { return x * x * x * (10.0 - 15.0 * x + 6.0 * x * x); }},
    };
    for (const auto& form : forms) {
        for (const double q : {-3.0, -1.0, -0.4, 0.0, 0.25, 0.7, 1.0, 1.3, 1.6, 2.4, 3.0}) {
            SCOPED_TRACE(::testing::Message() << "n=" << form.n << " Q=" << q);
            EXPECT_NEAR(estimated_fraction(q, form.n, Sigma::unknown), form.closed(beta_point(q, form.n)),
                        1e-15);
        }
    }
}

TEST(MvuEstimate, SigmaKnownIsTheNormalTailAtQv) {
    for (const std::int64_t n : {2, 5, 24, 1000}) {
        const double v = std::sqrt(static_cast<double>(n) / static_cast<double>(n - 1));
        for (const double q : {-2.0, 0.0, 1.0, 1.309, 3.5575, 8.0}) {
            const double expected = testing::phi_upper(q * v);
            EXPECT_NEAR(estimated_fraction(q, n, Sigma::known), expected, 1e-15 * expected) << n << " " << q;
        }
    }
}

// E[p^] = p: the estimate is unbiased. sigma known: the mean of
// 1 - Phi(v (U - mean)) over the normal mean; sigma unknown: the same of
// I_x(a, a) over the mean and s. Given s the estimate is 1 for a mean
// beyond U + s e (e = (n - 1)/sqrt(n)), 0 below U - s e, and I_x between,
// where the mean is written U - s e cos(t), 0 <= t <= pi, so that
// x = sin^2(t/2) and the estimate's power-law ends (x^a) become smooth.
TEST(MvuEstimate, IsUnbiased) {
    using Rule = boost::math::quadrature::gauss_kronrod<double, 61>;
    for (const std::int64_t n : {3, 4, 5, 10, 30}) {
        for (const double z : {0.5, 1.5, 2.5}) {
            SCOPED_TRACE(::testing::Message() << "n=" << n << " z=" << z);
            const double p = testing::phi_upper(z);  // U = z, mu = 0, sigma = 1
            const double root_n = std::sqrt(static_cast<double>(n));
            const auto mean_density = [root_n](double mean) {
                const double t = root_n * mean;
                return root_n * std::exp(-0.5 * t * t) / std::sqrt(2.0 * PI);
            };
            const double known = Rule::integrate(
                [&](double mean) {
                    return mean_density(mean) * estimated_fraction(z - mean, n, Sigma::known);
                },
                -12.0 / root_n, 12.0 / root_n, 10, 1e-13);
            EXPECT_NEAR(known, p, 1e-12);
            const double edge = (static_cast<double>(n) - 1.0) / root_n;
            const double unknown = testing::spread_expectation(static_cast<double>(n - 1), [&](double s) {
                // The means within 12 standard errors, and within U -+ s e.
                const double low = std::max(z - s * edge, -12.0 / root_n);
                const double high = std::min(z + s * edge, 12.0 / root_n);
                if (!(low < high)) return testing::phi_upper(root_n * (z + s * edge));
                const double t_low = std::acos(std::clamp((z - low) / (s * edge), -1.0, 1.0));
                const double t_high = std::acos(std::clamp((z - high) / (s * edge), -1.0, 1.0));
                const double between = Rule::integrate(
                    [&](double t) {
                        return mean_density(z - s * edge * std::cos(t)) *
                               estimated_fraction(edge * std::cos(t), n, Sigma::unknown) * s * edge *
                               std::sin(t);
                    },
                    t_low, t_high, 8, 1e-12);
                return testing::phi_upper(root_n * (z + s * edge)) + between;
            });
            EXPECT_NEAR(unknown, p, 1e-12);
        }
    }
}

// Published M: ANSI/ASQ Z1.9 normal inspection, level II, lots of
// 3201-10000, AQL 1.5 %, s method: n = 75, k = 1.84097, M = 3.17 %
// (the AQLSchemes vignette, AAZ19, p. 5).
// Estimates recomputed in research/values/variables.md, Sec. 5, for the
// examples of AQLSchemes' man/EPn.Rd and man/MPn.Rd (after Lawson 2021,
// pp. 45-48): M2, M3, M4, M5, M6, M7, M8.
TEST(MvuEstimate, ReproducesPublishedValues) {
    EXPECT_NEAR(maximum_fraction(VariablesPlan{75, 1.84097, Sigma::unknown}), 0.0317, 5e-5);
    EXPECT_NEAR(maximum_fraction(VariablesPlan{10, 1.6094, Sigma::known}), 0.044900, 5e-7);
    EXPECT_NEAR(maximum_fraction(VariablesPlan{42, 1.905285, Sigma::unknown}), 0.026305, 5e-7);
    EXPECT_NEAR(estimated_fraction((110.0 - 100.0) / 8.0, 10, Sigma::known), 0.093816, 5e-7);
    EXPECT_NEAR(estimated_fraction((255.0 - 225.0) / 15.0, 42, Sigma::unknown), 0.020696, 5e-7);
    // The sample 197, 188, 184, 205, 201 (MIL-STD-414 Section B data): mean
    // 195, s = 8.803408; USL 209, LSL 180.
    const double s = 8.803408;
    const double p_upper = estimated_fraction((209.0 - 195.0) / s, 5, Sigma::unknown);
    const double p_lower = estimated_fraction((195.0 - 180.0) / s, 5, Sigma::unknown);
    EXPECT_NEAR(p_upper, 0.021823, 5e-7);
    EXPECT_NEAR(p_lower, 0.006169, 5e-7);
    EXPECT_NEAR(p_lower + p_upper, 0.027992, 5e-7);
    EXPECT_NEAR(estimated_fraction((96.68 - 90.0) / 2.0, 21, Sigma::known), 0.000310, 5e-7);
    EXPECT_NEAR(estimated_fraction((100.0 - 96.68) / 2.0, 21, Sigma::known), 0.044472, 5e-7);
}

// The Q returned gives m back to within the rounding of a Q (what the
// estimate changes over a few ulps of Q: near the edge of the support a
// tiny m needs a Q closer to the edge than doubles are) and 1e-13
// relatively.
TEST(MvuEstimate, IndexOfAnEstimateInvertsIt) {
    for (const Sigma sigma : {Sigma::known, Sigma::unknown}) {
        for (const std::int64_t n : {3, 4, 7, 44, 1000, 100000}) {
            for (const double m : {1e-12, 1e-6, 0.001, 0.0317, 0.2, 0.5, 0.8, 0.999}) {
                SCOPED_TRACE(::testing::Message() << "n=" << n << " m=" << m);
                const double q = index_of_estimate(m, n, sigma);
                constexpr double INFINITE = std::numeric_limits<double>::infinity();
                const double rounding = 4.0 * (estimated_fraction(std::nextafter(q, -INFINITE), n, sigma) -
                                               estimated_fraction(std::nextafter(q, INFINITE), n, sigma));
                EXPECT_NEAR(estimated_fraction(q, n, sigma), m, 1e-13 * m + rounding);
            }
        }
    }
}

// With sigma unknown the estimate is 0 from Q = (n - 1)/sqrt(n) on: a plan
// with k there or beyond has M = 0, and M = 0 gives that edge back.
TEST(MvuEstimate, HasAnEdgeWithSigmaUnknown) {
    const std::int64_t n = 5;
    const double edge = 4.0 / std::sqrt(5.0);
    EXPECT_DOUBLE_EQ(estimate_support_edge(n, Sigma::unknown), edge);
    EXPECT_EQ(estimated_fraction(edge, n, Sigma::unknown), 0.0);
    EXPECT_GT(estimated_fraction(edge - 1e-6, n, Sigma::unknown), 0.0);
    EXPECT_EQ(estimated_fraction(-edge, n, Sigma::unknown), 1.0);
    EXPECT_EQ(maximum_fraction(VariablesPlan{n, 2.0, Sigma::unknown}), 0.0);
    EXPECT_DOUBLE_EQ(index_of_estimate(0.0, n, Sigma::unknown), edge);
    EXPECT_TRUE(std::isinf(estimate_support_edge(n, Sigma::known)));
    EXPECT_EQ(estimated_fraction(std::numeric_limits<double>::infinity(), n, Sigma::unknown), 0.0);
    EXPECT_EQ(estimated_fraction(-std::numeric_limits<double>::infinity(), n, Sigma::known), 1.0);
}

// The slope -dp^/dQ against a central difference.
TEST(MvuEstimate, SlopeIsTheDerivative) {
    for (const Sigma sigma : {Sigma::known, Sigma::unknown}) {
        for (const double q : {-0.5, 0.3, 1.2, 1.9}) {
            const double h = 1e-6;
            const double difference =
                (estimated_fraction(q - h, 10, sigma) - estimated_fraction(q + h, 10, sigma)) / (2.0 * h);
            EXPECT_NEAR(estimate_slope(q, 10, sigma), difference, 1e-8);
        }
    }
}

TEST(MvuEstimate, IsUndefinedForTwoMeasurementsWithSigmaUnknown) {
    EXPECT_FALSE(has_estimate(2, Sigma::unknown));
    EXPECT_TRUE(has_estimate(2, Sigma::known));
    EXPECT_TRUE(std::isnan(estimated_fraction(1.0, 2, Sigma::unknown)));
    EXPECT_TRUE(std::isnan(maximum_fraction(VariablesPlan{2, 1.0, Sigma::unknown})));
    EXPECT_FALSE(std::isnan(estimated_fraction(1.0, 2, Sigma::known)));
    EXPECT_TRUE(std::isnan(index_of_estimate(1.5, 10, Sigma::known)));
    EXPECT_TRUE(std::isnan(estimated_fraction(std::nan(""), 10, Sigma::known)));
}

}  // namespace
}  // namespace varnoke::exact
