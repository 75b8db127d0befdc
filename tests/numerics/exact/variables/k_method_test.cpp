// The k-method's OC with one limit: sigma unknown against a direct
// integration of the normal cdf over the distribution of s (not Boost's
// noncentral t), sigma known against the closed form on the C library's
// erfc, and both against published OC tables.
#include "numerics/exact/variables/k_method.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "spread_expectation.hpp"

namespace varnoke::exact {
namespace {

using testing::phi;
using testing::phi_upper;
using testing::spread_expectation;

// Pa = E[Phi(sqrt(n)(z - k s))] and 1 - Pa = E[Phi(-sqrt(n)(z - k s))].
struct OracleOc {
    double pa;
    double pr;
};

OracleOc oracle(std::int64_t n, double z, double k) {
    const double root_n = std::sqrt(static_cast<double>(n));
    const double nu = static_cast<double>(n - 1);
    // The normal cdf turns from 1 to 0 about s = z/k, over 1/(k sqrt(n)).
    std::vector<double> cuts;
    for (const double j : {-8.0, -2.0, 0.0, 2.0, 8.0})
        cuts.push_back(z / k + j / (k * root_n));
    return OracleOc{spread_expectation(
                        nu, [&](double s) { return phi(root_n * (z - k * s)); }, cuts),
                    spread_expectation(
                        nu, [&](double s) { return phi_upper(root_n * (z - k * s)); }, cuts)};
}

// z = Phi^-1(1 - p), by bisection on the C library's erfc.
double index_of(double p) {
    double low = -40.0;
    double high = 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (phi_upper(mid) > p ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// n from 2 to 10,000, p from 1e-6 to 50 %, and k from 6 standard errors
// below z_p to 6 above, so that Pa runs from about 1e-12 to 1 - 1e-12.
TEST(KMethodOc, SigmaUnknownEqualsADirectIntegrationInTheTails) {
    double worst_absolute = 0.0;
    double worst_relative = 0.0;
    for (const std::int64_t n : {2, 3, 4, 5, 7, 10, 20, 30, 50, 100, 300, 1000, 3000, 10000}) {
        for (const double p : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.05, 0.1, 0.2, 0.35, 0.5}) {
            const double z = index_of(p);
            for (const double d : {-6.0, -4.0, -3.0, -1.5, -0.5, 0.0, 0.5, 1.5, 3.0, 4.0, 6.0}) {
                const double k = z + d * std::sqrt(1.0 + z * z / 2.0) / std::sqrt(static_cast<double>(n));
                if (k <= 0.0) continue;
                SCOPED_TRACE(::testing::Message() << "n=" << n << " p=" << p << " k=" << k);
                const double pa = one_limit_pa(VariablesPlan{n, k, Sigma::unknown}, p);
                const OracleOc expected = oracle(n, z, k);
                const double absolute = std::fabs(pa - expected.pa);
                EXPECT_LE(absolute, 1e-12) << pa << " against " << expected.pa;
                worst_absolute = std::max(worst_absolute, absolute);
                // The consumer's tail keeps its relative digits.
                if (expected.pa >= 1e-12 && expected.pa <= 0.5) {
                    const double relative = absolute / expected.pa;
                    EXPECT_LE(relative, 1e-9) << pa << " against " << expected.pa;
                    worst_relative = std::max(worst_relative, relative);
                }
                EXPECT_NEAR(expected.pa + expected.pr, 1.0, 1e-13);  // the oracle's own check
            }
        }
    }
    std::ostringstream worst;
    worst << std::scientific << worst_absolute << " absolute, " << worst_relative << " relative";
    RecordProperty("worst", worst.str());
}

TEST(KMethodOc, SigmaKnownEqualsTheClosedForm) {
    for (const std::int64_t n : {2, 10, 24, 1000, 100000}) {
        for (const double z : {-1.0, 0.0, 0.8, 1.6449, 3.0, 4.75}) {
            for (const double d : {-8.0, -3.0, 0.0, 2.0, 7.0}) {
                const double k = z + d / std::sqrt(static_cast<double>(n));
                SCOPED_TRACE(::testing::Message() << "n=" << n << " z=" << z << " k=" << k);
                const double expected = phi(std::sqrt(static_cast<double>(n)) * (z - k));
                EXPECT_NEAR(one_limit_pa_at_index(VariablesPlan{n, k, Sigma::known}, z), expected,
                            1e-14 * expected);
            }
        }
    }
}

TEST(KMethodOc, FractionsBecomeTheirIndex) {
    for (const double p : {1e-300, 1e-12, 1e-6, 0.0027, 0.05, 0.5, 0.9, 1.0 - 1e-9}) {
        const VariablesPlan plan{30, 1.5, Sigma::unknown};
        EXPECT_NEAR(one_limit_pa(plan, p), one_limit_pa_at_index(plan, index_of(p)), 1e-13) << p;
    }
}

// Published OC tables: JASP acceptance-sampling module 0.96.4,
// tests/testthat/test-AnalyzeVariablePlan.R (Sec. 2.1, 2.2) and
// test-CreateVariablePlan.R (Sec. 2.1, 2.2), four decimals.
TEST(KMethodOc, ReproducesPublishedTables) {
    const struct {
        std::int64_t n;
        double k;
        Sigma sigma;
        std::vector<std::pair<double, double>> points;  // p, Pa
    } tables[] = {
        {3,
         1.046,
         Sigma::known,
         {{0.20, 0.3617},
          {0.25, 0.2600},
          {0.30, 0.1831},
          {0.35, 0.1262},
          {0.40, 0.0849},
          {0.45, 0.0555},
          {0.50, 0.0350},
          {0.55, 0.0212},
          {0.60, 0.0122},
          {0.65, 0.0066},
          {0.70, 0.0033},
          {0.75, 0.0014},
          {0.80, 0.0005}}},
        {3,
         1.046,
         Sigma::unknown,
         {{0.20, 0.4664},
          {0.25, 0.3786},
          {0.30, 0.3036},
          {0.35, 0.2401},
          {0.40, 0.1867},
          {0.45, 0.1423},
          {0.50, 0.1059},
          {0.55, 0.0764},
          {0.60, 0.0532},
          {0.65, 0.0353},
          {0.70, 0.0221},
          {0.75, 0.0127},
          {0.80, 0.0064}}},
        {3,
         1.046469,
         Sigma::known,
         {{0.05, 0.85}, {0.20, 0.3614}, {0.35, 0.1261}, {0.50, 0.0350}, {0.80, 0.0005}}},
        {4,
         1.05619,
         Sigma::unknown,
         {{0.05, 0.85},
          {0.20, 0.4276},
          {0.25, 0.3283},
          {0.30, 0.2475},
          {0.35, 0.1827},
          {0.40, 0.1317},
          {0.45, 0.0923},
          {0.50, 0.0625},
          {0.55, 0.0407},
          {0.60, 0.0252},
          {0.65, 0.0147},
          {0.70, 0.0079},
          {0.75, 0.0038},
          {0.80, 0.0015}}},
    };
    for (const auto& table : tables) {
        for (const auto& [p, published] : table.points) {
            SCOPED_TRACE(::testing::Message() << table.n << "," << table.k << " at " << p);
            EXPECT_NEAR(one_limit_pa(VariablesPlan{table.n, table.k, table.sigma}, p), published, 5e-5);
        }
    }
}

// The exact OC, not the Wallis approximation Phi((z_p - k) sqrt(n)/sqrt(1 + k^2/2)):
// 44,1.311 accepts 0.94997 at 5 % (Wallis 0.94782) and 0.09724 at 15 %
// (Wallis 0.09083); Minitab's camera-lens plan 259,3.44914 0.95113 at
// 100 ppm and 0.10290 at 600 ppm (research/values/variables.md, Sec. 3,
// recomputed there by an integration over the chi distribution).
TEST(KMethodOc, IsExactWhereTheWallisApproximationIsNot) {
    const VariablesPlan v2{44, 1.311, Sigma::unknown};
    EXPECT_NEAR(one_limit_pa(v2, 0.05), 0.94997, 5e-6);
    EXPECT_NEAR(one_limit_pa(v2, 0.15), 0.09724, 5e-6);
    const VariablesPlan v13{259, 3.44914, Sigma::unknown};
    EXPECT_NEAR(one_limit_pa(v13, 100e-6), 0.95113, 5e-6);
    EXPECT_NEAR(one_limit_pa(v13, 600e-6), 0.10290, 5e-6);
}

// Far beyond the UQL, with p above 50 % and k > 0, Pa lies between 0 and
// Phi(sqrt(n) z_p) (the mean alone must already clear the limit): the
// noncentral t's complement there comes out as a small negative number, which
// the OC must not pass on (in AOQ and ATI it became NaN).
TEST(KMethodOc, StaysAProbabilityFarBeyondTheUql) {
    const struct {
        std::int64_t n;
        double k;
        double p;
    } cases[] = {{10, 5.0, 0.976}, {20, 3.0, 0.871},   {50, 3.0, 0.676},  {50, 20.0, 0.688},
                 {200, 1.0, 0.56}, {2000, 2.0, 0.538}, {5000, 2.9, 0.52}, {100000, 3.0, 0.977}};
    for (const auto& c : cases) {
        const double pa = one_limit_pa(VariablesPlan{c.n, c.k, Sigma::unknown}, c.p);
        const double bound =
            0.5 * std::erfc(-std::sqrt(static_cast<double>(c.n)) * index_of(c.p) / std::sqrt(2.0));
        EXPECT_FALSE(std::signbit(pa)) << c.n << "," << c.k << " at " << c.p << ": " << pa;
        EXPECT_GE(pa, 0.0) << c.n << "," << c.k << " at " << c.p;
        EXPECT_LE(pa, bound) << c.n << "," << c.k << " at " << c.p;
    }
}

TEST(KMethodOc, EndsAndDomain) {
    const VariablesPlan plan{10, 1.2, Sigma::unknown};
    EXPECT_EQ(one_limit_pa(plan, 0.0), 1.0);
    EXPECT_EQ(one_limit_pa(plan, 1.0), 0.0);
    EXPECT_TRUE(std::isnan(one_limit_pa(plan, -0.1)));
    EXPECT_TRUE(std::isnan(one_limit_pa(plan, 1.5)));
    EXPECT_TRUE(std::isnan(one_limit_pa(VariablesPlan{1, 1.2, Sigma::unknown}, 0.1)));
    EXPECT_TRUE(std::isnan(one_limit_pa(VariablesPlan{MAX_VARIABLES_SAMPLE + 1, 1.2, Sigma::known}, 0.1)));
    EXPECT_TRUE(std::isnan(one_limit_pa(VariablesPlan{10, std::nan(""), Sigma::known}, 0.1)));
    // The largest sample still has its OC: Pa falls from 1 to 0 about z = k.
    const VariablesPlan largest{MAX_VARIABLES_SAMPLE, 2.0, Sigma::unknown};
    EXPECT_NEAR(one_limit_pa_at_index(largest, 2.0), 0.5, 0.01);
    EXPECT_GT(one_limit_pa_at_index(largest, 2.05), 1.0 - 1e-12);
    EXPECT_LT(one_limit_pa_at_index(largest, 1.95), 1e-12);
}

}  // namespace
}  // namespace varnoke::exact
