// The levels of any falling OC (curve_levels) against the levels of the
// attribute plans (level_roots), whose OC is handed to it as a function:
// binomial, Poisson and a lot, the same levels must come out.
#include "numerics/exact/curve_levels.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/exact/attributes/level_roots.hpp"
#include "numerics/exact/attributes/operating_characteristic.hpp"

namespace varnoke::exact {
namespace {

TEST(CurveLevels, FindTheLevelsOfAttributePlans) {
    const SamplingPlan plans[] = {SamplingPlan{{Stage{50, 2, 3}}}, SamplingPlan{{Stage{125, 3, 4}}},
                                  SamplingPlan{{Stage{50, 1, 4}, Stage{50, 4, 5}}}};
    const Model models[] = {
        {ModelKind::binomial, 0}, {ModelKind::poisson, 0}, {ModelKind::hypergeometric, 1000}};
    for (const SamplingPlan& plan : plans) {
        for (const Model& model : models) {
            SCOPED_TRACE(testing::Message() << plan.stages[0].n << " model " << static_cast<int>(model.kind));
            const FallingOc pa = [&](double q) { return operating_point(plan, model, q).pa; };
            const LevelRoots expected = level_roots(plan, model, 0.95, 0.90);
            const LevelRoots found = curve_levels(pa, model, 0.95, 0.90);
            for (const auto& [e, f] : {std::pair{expected.aql, found.aql}, std::pair{expected.iql, found.iql},
                                       std::pair{expected.uql, found.uql}}) {
                EXPECT_NEAR(f.quality, e.quality, 1e-14 + 1e-12 * e.quality);
                EXPECT_EQ(f.defectives, e.defectives);
            }
            if (model.kind != ModelKind::hypergeometric) {
                EXPECT_NEAR(found.iql.pa, 0.5, 1e-12);
                EXPECT_NEAR(found.uql.pa, 0.10, 1e-12);
            }
        }
    }
}

TEST(CurveLevels, NaNForYieldsOutOfRangeAndAnOcThatNeverFalls) {
    const FallingOc flat = [](double) { return 1.0; };
    EXPECT_TRUE(std::isnan(curve_levels(flat, Model{}, 0.95, 0.95).uql.quality));
    const FallingOc falling = [](double q) { return 1.0 - q; };
    EXPECT_TRUE(std::isnan(curve_levels(falling, Model{}, 1.5, 0.95).aql.quality));
    EXPECT_NEAR(curve_levels(falling, Model{}, 0.95, 0.95).iql.quality, 0.5, 1e-15);
}

}  // namespace
}  // namespace varnoke::exact
