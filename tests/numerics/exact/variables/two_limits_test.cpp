// Two limits by the M-method: the exact OC against Monte Carlo simulations
// of whole samples, against the one-limit OC where one tail is negligible,
// and (sigma known) against an acceptance interval found on the C
// library's erfc; the MSD against the published value and against the
// decisions on either side of it.
#include "numerics/exact/variables/two_limits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "numerics/exact/variables/k_method.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"
#include "spread_expectation.hpp"

namespace varnoke::exact {
namespace {

using testing::phi;
using testing::phi_upper;

double index_of(double p) {  // Phi^-1(1 - p) by bisection on erfc
    double low = -40.0;
    double high = 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (phi_upper(mid) > p ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

struct SimulationCase {
    std::int64_t n;
    Sigma sigma;
    TwoLimitRule rule;
    double below;
    double above;
};

// The fraction of `runs` samples of n standard normal values that the rule
// accepts, with L = -z(below), U = z(above); samples of 1000 or more are
// drawn as their mean and s (normal and chi-square), smaller ones value by
// value.
double simulated_pa(const SimulationCase& c, int runs, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::chi_squared_distribution<double> chi(static_cast<double>(c.n - 1));
    const double upper = index_of(c.above);
    const double lower = -index_of(c.below);
    const double root_n = std::sqrt(static_cast<double>(c.n));
    std::vector<double> values(static_cast<std::size_t>(c.n));
    int accepted = 0;
    for (int run = 0; run < runs; ++run) {
        double mean = 0.0;
        double s = 0.0;
        if (c.n >= 1000) {
            mean = normal(generator) / root_n;
            s = std::sqrt(chi(generator) / static_cast<double>(c.n - 1));
        } else {
            for (double& x : values) {
                x = normal(generator);
                mean += x;
            }
            mean /= static_cast<double>(c.n);
            for (const double x : values)
                s += (x - mean) * (x - mean);
            s = std::sqrt(s / static_cast<double>(c.n - 1));
        }
        const double spread = c.sigma == Sigma::known ? 1.0 : s;
        const double p_upper = estimated_fraction((upper - mean) / spread, c.n, c.sigma);
        const double p_lower = estimated_fraction((mean - lower) / spread, c.n, c.sigma);
        if (rule_accepts(c.rule, p_lower, p_upper)) ++accepted;
    }
    return static_cast<double>(accepted) / runs;
}

TEST(TwoLimitOc, AgreesWithMonteCarloSimulations) {
    const auto m_of = [](std::int64_t n, double k, Sigma sigma) {
        return maximum_fraction(VariablesPlan{n, k, sigma});
    };
    const SimulationCase cases[] = {
        // Three measurements: the acceptance region may be two intervals.
        {3, Sigma::unknown, single_m_rule(m_of(3, 0.8, Sigma::unknown)), 0.05, 0.05},
        {3, Sigma::unknown, single_m_rule(m_of(3, 0.5, Sigma::unknown)), 0.15, 0.15},
        {3, Sigma::unknown, single_m_rule(m_of(3, 0.8, Sigma::unknown)), 0.04, 0.16},
        {5, Sigma::unknown, single_m_rule(m_of(5, 1.2, Sigma::unknown)), 0.05, 0.05},
        {10, Sigma::unknown, single_m_rule(m_of(10, 1.5, Sigma::unknown)), 0.042, 0.018},
        {44, Sigma::unknown, single_m_rule(m_of(44, 1.311, Sigma::unknown)), 0.04, 0.04},
        {44, Sigma::unknown, single_m_rule(m_of(44, 1.311, Sigma::unknown)), 0.024, 0.096},
        {20, Sigma::unknown, separate_m_rule(0.02, 0.06), 0.03, 0.03},
        {20, Sigma::unknown, separate_m_rule(0.02, 0.06), 0.01, 0.04},
        {24, Sigma::known, single_m_rule(m_of(24, 1.309, Sigma::known)), 0.04, 0.04},
        {24, Sigma::known, separate_m_rule(0.01, 0.08), 0.005, 0.05},
        {1000, Sigma::unknown, single_m_rule(m_of(1000, 2.0, Sigma::unknown)), 0.012, 0.012},
    };
    const int runs = 200'000;
    std::uint64_t seed = 20261223;
    for (const SimulationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << (c.sigma == Sigma::known ? " known" : " unknown")
                                          << " M=" << c.rule.total << "," << c.rule.lower << ","
                                          << c.rule.upper << " below=" << c.below << " above=" << c.above);
        const double pa = two_limit_pa(c.n, c.sigma, c.rule, c.below, c.above);
        const double simulated = simulated_pa(c, runs, seed++);
        const double standard_error = std::sqrt(pa * (1.0 - pa) / runs);
        EXPECT_GT(pa, 0.02);  // cases away from 0 and 1, where the simulation has its error
        EXPECT_LT(pa, 0.98);
        EXPECT_NEAR(pa, simulated, 4.5 * standard_error) << "standard error " << standard_error;
    }
}

// With one tail of 1e-300 the lower limit is 37 sigma away: the
// integration over s must give the one-limit OC, which is Boost's
// noncentral t at the k whose M is the plan's.
TEST(TwoLimitOc, WithANegligibleTailIsTheOneLimitOc) {
    double worst = 0.0;
    for (const std::int64_t n : {3, 4, 5, 10, 44, 259, 1000, 10000}) {
        for (const double k : {0.9, 1.31, 2.2}) {
            const double m = maximum_fraction(VariablesPlan{n, k, Sigma::unknown});
            if (m == 0.0) continue;  // k beyond the estimate's support
            const VariablesPlan equivalent{n, index_of_estimate(m, n, Sigma::unknown), Sigma::unknown};
            for (const double p : {0.001, 0.05, 0.15, 0.4}) {
                SCOPED_TRACE(::testing::Message() << "n=" << n << " k=" << k << " p=" << p);
                const double one_limit = one_limit_pa(equivalent, p);
                const double integrated = two_limit_pa(n, Sigma::unknown, single_m_rule(m), 1e-300, p);
                EXPECT_NEAR(integrated, one_limit, 1e-10);
                worst = std::max(worst, std::fabs(integrated - one_limit));
                // And an empty tail is the one-limit OC itself.
                EXPECT_NEAR(two_limit_pa(n, Sigma::unknown, single_m_rule(m), p, 0.0), one_limit, 1e-15);
            }
        }
    }
    std::ostringstream text;
    text << std::scientific << worst;
    RecordProperty("worst", text.str());
}

// sigma known: the lot is accepted when the mean lies in an interval about
// the midpoint; found here by bisection on erfc and integrated in closed form.
TEST(TwoLimitOc, SigmaKnownEqualsTheAcceptanceInterval) {
    for (const std::int64_t n : {2, 6, 24, 200}) {
        const double v = std::sqrt(static_cast<double>(n) / static_cast<double>(n - 1));
        for (const double k : {1.0, 1.309, 2.0}) {
            const double m = phi_upper(k * v);
            for (const auto& [below, above] :
                 {std::pair{0.01, 0.01}, {0.002, 0.03}, {0.05, 0.02}, {0.1, 0.1}}) {
                SCOPED_TRACE(::testing::Message() << "n=" << n << " k=" << k << " " << below << "/" << above);
                const double upper = index_of(above);
                const double lower = -index_of(below);
                const double mid = 0.5 * (upper + lower);
                const auto excess = [&](double mean) {
                    return phi_upper(v * (upper - mean)) + phi_upper(v * (mean - lower)) - m;
                };
                double expected = 0.0;
                if (excess(mid) <= 0.0) {
                    double inside = mid;
                    double outside = upper + 40.0;
                    for (int i = 0; i < 200; ++i) {
                        const double t = 0.5 * (inside + outside);
                        (excess(t) <= 0.0 ? inside : outside) = t;
                    }
                    const double half = inside - mid;
                    const double root_n = std::sqrt(static_cast<double>(n));
                    expected = phi(root_n * (mid + half)) - phi(root_n * (mid - half));
                }
                EXPECT_NEAR(two_limit_pa(n, Sigma::known, single_m_rule(m), below, above), expected, 1e-12);
            }
        }
    }
}

// The MSD of Minitab's camera-lens plan (n = 259, k = 3.44914, sigma
// unknown, LSL 0.395, USL 0.415): 0.0027595 (Minitab help, "Example of
// Variables Acceptance Sampling (Accept/Reject Lot)", the current key
// results page); and its sigma-known counterpart for n = 104, k = 3.5575,
// U - L = 0.02: 0.0026780 (research/values/variables.md, M10).
TEST(MaximumStandardDeviation, ReproducesPublishedValues) {
    const double m_unknown = maximum_fraction(VariablesPlan{259, 3.44914, Sigma::unknown});
    EXPECT_NEAR(maximum_standard_deviation(259, Sigma::unknown, single_m_rule(m_unknown)) * 0.02, 0.0027595,
                5e-8);
    const double m_known = maximum_fraction(VariablesPlan{104, 3.5575, Sigma::known});
    EXPECT_NEAR(maximum_standard_deviation(104, Sigma::known, single_m_rule(m_known)) * 0.02, 0.0026780,
                5e-8);
}

// Just below the MSD a sample centred between the limits passes, just
// above no sample does (the best is the centred one, except for n = 3,
// where it is one off centre: scanned here).
TEST(MaximumStandardDeviation, SeparatesTheSpreadsThatCanPass) {
    const struct {
        std::int64_t n;
        Sigma sigma;
        TwoLimitRule rule;
    } cases[] = {
        {3, Sigma::unknown, single_m_rule(0.10)},  {4, Sigma::unknown, single_m_rule(0.08)},
        {10, Sigma::unknown, single_m_rule(0.05)}, {259, Sigma::unknown, single_m_rule(2.4453e-4)},
        {24, Sigma::known, single_m_rule(0.09)},   {20, Sigma::unknown, separate_m_rule(0.02, 0.06)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << " M=" << c.rule.total);
        const double msd = maximum_standard_deviation(c.n, c.sigma, c.rule);  // U - L = 1
        const auto passes = [&](double spread) {
            for (int i = -2000; i <= 2000; ++i) {
                const double mean = 0.5 + 0.5 * i / 2000.0;
                if (rule_accepts(c.rule, estimated_fraction(mean / spread, c.n, c.sigma),
                                 estimated_fraction((1.0 - mean) / spread, c.n, c.sigma)))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(passes(msd * (1.0 - 1e-3)));
        EXPECT_FALSE(passes(msd * (1.0 + 1e-3)));
    }
}

// ANSI/ASQ Z1.9 with different AQLs at the two limits: p^_L <= M_L,
// p^_U <= M_U and p^_L + p^_U <= max(M_L, M_U).
TEST(TwoLimitRuleTest, SeparateRuleHasThreeConditions) {
    const TwoLimitRule rule = separate_m_rule(0.02, 0.05);
    EXPECT_DOUBLE_EQ(rule.total, 0.05);
    EXPECT_TRUE(rule_accepts(rule, 0.01, 0.03));
    EXPECT_FALSE(rule_accepts(rule, 0.03, 0.01));   // below beyond M_L
    EXPECT_FALSE(rule_accepts(rule, 0.019, 0.04));  // each within, the total beyond
    EXPECT_TRUE(rule_accepts(single_m_rule(0.05), 0.03, 0.01));
    EXPECT_FALSE(rule_accepts(single_m_rule(0.05), 0.03, 0.021));
}

TEST(TwoLimitOc, EndsAndDomain) {
    const TwoLimitRule rule = single_m_rule(0.05);
    EXPECT_EQ(two_limit_pa(10, Sigma::unknown, rule, 0.0, 0.0), 1.0);
    EXPECT_EQ(two_limit_pa(10, Sigma::unknown, rule, 0.5, 0.5), 0.0);
    EXPECT_TRUE(std::isnan(two_limit_pa(10, Sigma::unknown, rule, 0.6, 0.5)));
    EXPECT_TRUE(std::isnan(two_limit_pa(10, Sigma::unknown, rule, -0.1, 0.1)));
    EXPECT_TRUE(std::isnan(two_limit_pa(2, Sigma::unknown, rule, 0.1, 0.1)));  // no estimate for n = 2
    EXPECT_FALSE(std::isnan(two_limit_pa(2, Sigma::known, rule, 0.1, 0.1)));
    EXPECT_TRUE(std::isnan(two_limit_pa(10, Sigma::unknown, single_m_rule(-0.1), 0.1, 0.1)));
    EXPECT_TRUE(std::isnan(maximum_standard_deviation(2, Sigma::unknown, rule)));
    // M = 0 with sigma known accepts nothing: every estimate is positive.
    EXPECT_EQ(two_limit_pa(10, Sigma::known, single_m_rule(0.0), 0.0, 0.01), 0.0);
    EXPECT_EQ(two_limit_pa(10, Sigma::known, single_m_rule(0.0), 0.01, 0.01), 0.0);
}

// Pa rises with M and falls with p: the monotony the levels and the
// designs rely on.
TEST(TwoLimitOc, RisesWithMAndFallsWithP) {
    for (const Sigma sigma : {Sigma::known, Sigma::unknown}) {
        double last = 1.0;
        for (const double p : {0.001, 0.01, 0.03, 0.06, 0.1, 0.2, 0.4}) {
            const double pa = two_limit_pa(30, sigma, single_m_rule(0.06), p / 2, p / 2);
            EXPECT_LE(pa, last) << p;
            last = pa;
        }
        last = 0.0;
        for (const double m : {0.001, 0.01, 0.03, 0.06, 0.1, 0.3}) {
            const double pa = two_limit_pa(30, sigma, single_m_rule(m), 0.02, 0.03);
            EXPECT_GE(pa, last) << m;
            last = pa;
        }
    }
}

}  // namespace
}  // namespace varnoke::exact
