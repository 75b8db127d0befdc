// Rectifying inspection with plans by variables: Minitab's AOQ and ATI of
// a generated plan, and the AOQL against a dense scan.
#include "numerics/exact/variables/variables_rectifying.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numerics/exact/variables/variables_levels.hpp"

namespace varnoke::exact {
namespace {

// Minitab help, "Interpret the key results for Variables Acceptance
// Sampling (Create/Compare)": the plan n = 104, k = 3.5575 (sigma known)
// accepts 0.950 at 100 ppm (AOQ 91.1 ppm, ATI 223.2) and 0.100 at 300 ppm
// (AOQ 28.6 ppm, ATI 2261.4); the lot size, not in the excerpt, is the
// N = 2500 that reproduces them (research/values/variables.md, Sec. 3).
// Minitab's ATI at 300 ppm, 2261.4, is 0.06 above the one its own Pa of
// 0.0996 gives (2261.34); it is held to 0.1.
TEST(VariablesRectifying, ReproducesMinitabsAoqAndAti) {
    const VariablesOc oc{VariablesPlan{104, 3.5575, Sigma::known}, false, TwoLimitRule{}, 0.5};
    const VariablesRectifyingPoint at_aql = variables_rectifying_point(oc, 2500, 100e-6);
    EXPECT_NEAR(at_aql.pa, 0.950, 5e-4);
    EXPECT_NEAR(at_aql.aoq * 1e6, 91.1, 0.05);
    EXPECT_NEAR(at_aql.ati, 223.2, 0.05);
    const VariablesRectifyingPoint at_rql = variables_rectifying_point(oc, 2500, 300e-6);
    EXPECT_NEAR(at_rql.pa, 0.100, 5e-4);
    EXPECT_NEAR(at_rql.aoq * 1e6, 28.6, 0.05);
    EXPECT_NEAR(at_rql.ati, 2261.4, 0.1);
    // AOQ = Pa p (N - n)/N and ATI = n + (1 - Pa)(N - n) exactly.
    EXPECT_DOUBLE_EQ(at_aql.aoq, at_aql.pa * 100e-6 * 2396.0 / 2500.0);
    EXPECT_DOUBLE_EQ(at_aql.ati, 104.0 + (1.0 - at_aql.pa) * 2396.0);
}

// No point of a dense scan lies above the AOQL, it is reached where it is
// said to be, and it is a maximum there to 1e-10 relatively (Brent's
// method places the maximum to about 1e-6 of p, where AOQ is flat).
TEST(VariablesRectifying, AoqlIsTheLargestAoq) {
    const VariablesOc plans[] = {
        VariablesOc{VariablesPlan{104, 3.5575, Sigma::known}, false, TwoLimitRule{}, 0.5},
        VariablesOc{VariablesPlan{44, 1.311, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        VariablesOc{VariablesPlan{3, 1.046, Sigma::unknown}, false, TwoLimitRule{}, 0.5},
        two_limit_oc(VariablesPlan{24, 1.309, Sigma::unknown}, 0.5),
    };
    for (const VariablesOc& oc : plans) {
        SCOPED_TRACE(::testing::Message() << oc.plan.n << "," << oc.plan.k);
        const std::int64_t lot = 5000;
        const VariablesAoql aoql = variables_aoql(oc, lot);
        const double end = fraction_accepted_with(oc, 1e-9).p;
        const int points = oc.two_limits ? 2000 : 100000;
        double scanned = 0.0;
        for (int i = 1; i <= points; ++i)
            scanned = std::max(scanned, variables_rectifying_point(oc, lot, end * i / points).aoq);
        EXPECT_GE(aoql.aoql, scanned * (1.0 - 1e-13));
        EXPECT_NEAR(aoql.aoql, scanned, 1e-5 * scanned);  // the scan's own resolution
        EXPECT_NEAR(variables_rectifying_point(oc, lot, aoql.p).aoq, aoql.aoql, 1e-15);
        for (const double step : {1e-3, 1e-5}) {
            EXPECT_LE(variables_rectifying_point(oc, lot, aoql.p * (1.0 + step)).aoq,
                      aoql.aoql * (1.0 + 1e-10));
            EXPECT_LE(variables_rectifying_point(oc, lot, aoql.p * (1.0 - step)).aoq,
                      aoql.aoql * (1.0 + 1e-10));
        }
    }
}

TEST(VariablesRectifying, RefusesLotsSmallerThanTheSample) {
    const VariablesOc oc{VariablesPlan{44, 1.311, Sigma::unknown}, false, TwoLimitRule{}, 0.5};
    EXPECT_TRUE(std::isnan(variables_rectifying_point(oc, 43, 0.05).aoq));
    EXPECT_FALSE(std::isnan(variables_rectifying_point(oc, 44, 0.05).aoq));
    EXPECT_EQ(variables_rectifying_point(oc, 44, 0.05).ati, 44.0);
    EXPECT_TRUE(std::isnan(variables_aoql(oc, 10).aoql));
}

}  // namespace
}  // namespace varnoke::exact
