// The levels of plans by variables: Pa at each level is its target, the
// sigma-known levels are the closed form's, and the levels are ordered.
#include "numerics/exact/variables/variables_levels.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/exact/variables/variables_oc.hpp"
#include "spread_expectation.hpp"

namespace varnoke::exact {
namespace {

TEST(VariablesLevels, AcceptAtTheirTargets) {
    const VariablesOc plans[] = {
        VariablesOc{VariablesPlan{44, 1.311, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        VariablesOc{VariablesPlan{3, 1.046, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        VariablesOc{VariablesPlan{10000, 2.5, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        VariablesOc{VariablesPlan{259, 3.44914, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        two_limit_oc(VariablesPlan{44, 1.311, Sigma::unknown}, 0.5),
        two_limit_oc(VariablesPlan{10, 1.5, Sigma::unknown}, 0.9),
        two_limit_oc(VariablesPlan{24, 1.309, Sigma::known}, 0.5),
        two_limit_oc(VariablesPlan{20, 1.8, Sigma::unknown}, separate_m_rule(0.02, 0.06), 0.3),
    };
    for (const VariablesOc& oc : plans) {
        SCOPED_TRACE(::testing::Message()
                     << oc.plan.n << "," << oc.plan.k << (oc.two_limits ? " two limits" : ""));
        const VariablesLevels levels = variables_levels(oc, 0.95, 0.90);
        EXPECT_NEAR(acceptance_probability(oc, levels.aql.p), 0.95, 1e-12);
        EXPECT_NEAR(acceptance_probability(oc, levels.iql.p), 0.5, 1e-12);
        EXPECT_NEAR(acceptance_probability(oc, levels.uql.p), 0.10, 1e-12);
        EXPECT_NEAR(levels.aql.pa, 0.95, 1e-12);
        EXPECT_LT(levels.aql.p, levels.iql.p);
        EXPECT_LT(levels.iql.p, levels.uql.p);
    }
}

// sigma known, one limit: p = 1 - Phi(k + Phi^-1(target)/sqrt(n)).
TEST(VariablesLevels, SigmaKnownAreTheClosedForm) {
    for (const auto& [n, k] :
         {std::pair<std::int64_t, double>{24, 1.309}, {104, 3.5575}, {2, 0.5}, {5000, 2.0}}) {
        const VariablesOc oc{VariablesPlan{n, k, Sigma::known}, false, TwoLimitRule{}, 0.5};
        // Phi^-1(0.95) = 1.6448536269514722.
        const double z95 = 1.6448536269514722;
        const double root_n = std::sqrt(static_cast<double>(n));
        const VariablesLevels levels = variables_levels(oc, 0.95, 0.95);
        const double aql = testing::phi_upper(k + z95 / root_n);
        const double uql = testing::phi_upper(k - z95 / root_n);
        EXPECT_NEAR(levels.aql.p, aql, 1e-14 * aql) << n;
        EXPECT_NEAR(levels.iql.p, testing::phi_upper(k), 1e-14) << n;
        EXPECT_NEAR(levels.uql.p, uql, 1e-14 * uql) << n;
    }
}

TEST(VariablesLevels, AreUndefinedOutsideTheDomain) {
    const VariablesOc oc{VariablesPlan{44, 1.311, Sigma::unknown}, false, TwoLimitRule{}, 0.5};
    EXPECT_TRUE(std::isnan(fraction_accepted_with(oc, 0.0).p));
    EXPECT_TRUE(std::isnan(fraction_accepted_with(oc, 1.0).p));
    EXPECT_TRUE(std::isnan(variables_levels(oc, 0.95, 1.2).uql.p));
    const VariablesOc broken{VariablesPlan{1, 1.311, Sigma::unknown}, false, TwoLimitRule{}, 0.5};
    EXPECT_TRUE(std::isnan(fraction_accepted_with(broken, 0.5).p));
}

}  // namespace
}  // namespace varnoke::exact
