// Exact quality levels: round trips through the OC for every model and plan
// shape, single binomial and Poisson levels against Boost's inverses of the
// incomplete beta and gamma functions, and the step rule of a finite lot at
// D and its neighbours.
#include "numerics/exact/attributes/level_roots.hpp"

#include <gtest/gtest.h>

#include "support/reference_levels.hpp"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "numerics/exact/attributes/operating_characteristic.hpp"

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

const SamplingPlan plans[] = {
    single(100, 0),
    single(87324, 1),
    single(9, 4),
    single(125, 3),
    single(2000, 150),
    {{{50, 1, 4}, {50, 4, 5}}},
    {{{13, 0, 3}, {13, 3, 4}}},
    {{{20, 0, 3}, {20, 3, 4}, {20, 5, 6}}},
    {{{2000, 10, 30}, {2000, 40, 41}}},
};

const double yields[] = {0.75, 0.9, 0.95, 0.99};

TEST(LevelRoots, PaAtEveryLevelEqualsItsTarget) {
    for (const SamplingPlan& plan : plans) {
        for (const exact::ModelKind kind : {exact::ModelKind::binomial, exact::ModelKind::poisson}) {
            for (const double y : yields) {
                SCOPED_TRACE(::testing::Message() << "n1 = " << plan.stages[0].n << ", " << plan.stages.size()
                                                  << " stages, model " << int(kind) << ", yield " << y);
                const LevelRoots l = exact::level_roots(plan, exact::Model{kind, 0}, y);
                const struct {
                    const LevelRoot& level;
                    double target;
                } rows[] = {{l.aql, y}, {l.iql, 0.5}, {l.uql, 1.0 - y}};
                for (const auto& r : rows) {
                    const double pa = operating_point(plan, kind, r.level.quality).pa;
                    EXPECT_NEAR(pa, r.target, 1e-12);
                    EXPECT_EQ(pa, r.level.pa);
                    EXPECT_EQ(r.level.defectives, -1);
                }
                EXPECT_LT(l.aql.quality, l.iql.quality);
                EXPECT_LT(l.iql.quality, l.uql.quality);
            }
        }
    }
}

// I_p(ac + 1, n - ac) = 1 - Pa: the level is ibetac_inv(ac + 1, n - ac, Pa).
// Boost 1.74 throws for some symmetric arguments (a = b = 5 at 0.5): the
// level is then known by symmetry, 1/2.
TEST(LevelRoots, SingleBinomialEqualsTheIncompleteBetaInverse) {
    for (const SamplingPlan& plan : plans) {
        if (plan.stages.size() != 1) continue;
        const double n = double(plan.stages[0].n), ac = double(plan.stages[0].ac);
        for (const double target : {0.99, 0.95, 0.5, 0.1, 0.01}) {
            SCOPED_TRACE(::testing::Message() << n << "/" << ac << " at Pa " << target);
            double expected = 0.0;
            try {
                expected = boost::math::ibetac_inv(ac + 1.0, n - ac, target);
            } catch (const std::exception&) {
                ASSERT_EQ(ac + 1.0, n - ac) << "thrown for an asymmetric case";
                ASSERT_EQ(target, 0.5);
                expected = 0.5;
            }
            const double q = exact::quality_accepted_with(plan, exact::ModelKind::binomial, target).quality;
            EXPECT_NEAR(q, expected, 1e-12 * expected);
        }
    }
}

// The Poisson count's P(X <= ac) = Q(ac + 1, n u).
TEST(LevelRoots, SinglePoissonEqualsTheIncompleteGammaInverse) {
    for (const SamplingPlan& plan : plans) {
        if (plan.stages.size() != 1) continue;
        const double n = double(plan.stages[0].n), ac = double(plan.stages[0].ac);
        for (const double target : {0.99, 0.5, 0.01}) {
            SCOPED_TRACE(::testing::Message() << n << "/" << ac << " at Pa " << target);
            const double expected = boost::math::gamma_q_inv(ac + 1.0, target) / n;
            EXPECT_NEAR(exact::quality_accepted_with(plan, exact::ModelKind::poisson, target).quality,
                        expected, 1e-12 * expected);
        }
    }
}

// The reference plans (tests/data/reference_levels.tsv, levels from Boost's
// ibeta_inv in long double): the roots of the exact OC agree to 1e-12
// relatively. Among them n = 87,324, ac = 1 at 0.99, whose UQL the classroom
// program's fixed-effort search gives as 0.074 %.
TEST(LevelRoots, AgreeWithTheReferenceLevels) {
    const std::vector<varnoke::testing::ReferenceLevels> rows =
        varnoke::testing::read_reference_levels(VARNOKE_REFERENCE_LEVELS);
    ASSERT_FALSE(rows.empty());
    for (const varnoke::testing::ReferenceLevels& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "n " << row.n << ", ac " << row.ac << ", yield " << row.yield_fraction);
        const LevelRoots l = exact::level_roots(single(row.n, row.ac), exact::Model{}, row.yield_fraction);
        const double found[] = {l.aql.quality, l.iql.quality, l.uql.quality};
        for (int k = 0; k < 3; ++k) {
            const double expected = static_cast<double>(row.exact[static_cast<std::size_t>(k)]) / 100.0;
            EXPECT_NEAR(found[k], expected, 1e-12 * expected + 1e-300) << "level " << k;
        }
    }
}

TEST(LevelRoots, LotLevelsFollowTheStepRule) {
    const struct {
        SamplingPlan plan;
        std::int64_t lot;
    } cases[] = {{single(50, 2), 100},
                 {single(67, 6), 1000},
                 {single(10, 0), 10},
                 {single(315, 2), 200000},
                 {{{{50, 1, 4}, {50, 4, 5}}}, 150},
                 {{{{20, 0, 3}, {20, 3, 4}, {20, 5, 6}}}, 60}};
    for (const auto& c : cases) {
        for (const double y : yields) {
            SCOPED_TRACE(::testing::Message()
                         << "N = " << c.lot << ", n1 = " << c.plan.stages[0].n << ", yield " << y);
            const LevelRoots l =
                exact::level_roots(c.plan, exact::Model{exact::ModelKind::hypergeometric, c.lot}, y);
            const auto pa = [&](std::int64_t d) {
                return exact::operating_point_in_lot(c.plan, c.lot, d).pa;
            };
            // AQL: Pa(D) >= y > Pa(D + 1).
            EXPECT_GE(pa(l.aql.defectives), y);
            if (l.aql.defectives < c.lot) {
                EXPECT_LT(pa(l.aql.defectives + 1), y);
            }
            // IQL and UQL: Pa(D - 1) > target >= Pa(D).
            const struct {
                const LevelRoot& level;
                double target;
            } rows[] = {{l.iql, 0.5}, {l.uql, 1.0 - y}};
            for (const auto& r : rows) {
                EXPECT_LE(pa(r.level.defectives), r.target);
                if (r.level.defectives > 0) {
                    EXPECT_GT(pa(r.level.defectives - 1), r.target);
                }
            }
            for (const LevelRoot* level : {&l.aql, &l.iql, &l.uql}) {
                EXPECT_EQ(level->quality, double(level->defectives) / double(c.lot));
                EXPECT_EQ(level->pa, pa(level->defectives));
            }
        }
    }
}

TEST(LevelRoots, ArgumentsOutOfRangeGiveNaN) {
    EXPECT_TRUE(
        std::isnan(exact::quality_accepted_with(single(10, 1), exact::ModelKind::binomial, 1.0).quality));
    EXPECT_TRUE(
        std::isnan(exact::quality_accepted_with(single(10, 1), exact::ModelKind::binomial, 0.0).quality));
    EXPECT_TRUE(std::isnan(
        exact::quality_accepted_with(single(10, 1), exact::ModelKind::hypergeometric, 0.5).quality));
    EXPECT_TRUE(
        std::isnan(exact::level_roots(single(10, 1), exact::Model{exact::ModelKind::hypergeometric, 9}, 0.95)
                       .aql.quality));
    EXPECT_TRUE(std::isnan(exact::level_roots(single(10, 1), exact::Model{}, 1.5).iql.quality));
}

}  // namespace
}  // namespace varnoke::exact
