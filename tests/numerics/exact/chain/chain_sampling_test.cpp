// ChSP-1: the OC against its closed form in long double under the three
// models, against a simulation of a chain of lots with the rule applied
// lot after lot, and against the published ChSP-1 of the mistat package
// and R's Dodge package; AOQ and ATI; the design against a search of
// every (n, i).
#include "numerics/exact/chain/chain_sampling.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace varnoke::exact {
namespace {

// ln C(a, b) in long double.
long double log_choose(long double a, long double b) {
    return std::lgamma(a + 1) - std::lgamma(b + 1) - std::lgamma(a - b + 1);
}

// P(0) and P(1) of a sample of n from their definitions.
struct Probabilities {
    long double p0, p1;
};
Probabilities probabilities(std::int64_t n, const Model& model, long double q) {
    const long double nn = static_cast<long double>(n);
    switch (model.kind) {
        case ModelKind::binomial:
            return {std::pow(1 - q, nn), nn * q * std::pow(1 - q, nn - 1)};
        case ModelKind::poisson:
            return {std::exp(-nn * q), nn * q * std::exp(-nn * q)};
        case ModelKind::hypergeometric: {
            const long double lot = static_cast<long double>(model.lot);
            const long double d = static_cast<long double>(std::llround(q * lot));
            const long double all = log_choose(lot, nn);
            const long double p0 = d > lot - nn ? 0 : std::exp(log_choose(lot - d, nn) - all);
            const long double p1 =
                d < 1 || d - 1 > lot - nn ? 0 : d * std::exp(log_choose(lot - d, nn - 1) - all);
            return {p0, p1};
        }
    }
    return {0, 0};
}

long double closed_form_pa(const ChainPlan& plan, const Model& model, long double q) {
    const Probabilities p = probabilities(plan.n, model, q);
    return p.p0 + p.p1 * std::pow(p.p0, static_cast<long double>(plan.i));
}

TEST(ChainOc, EqualsTheClosedFormUnderEveryModel) {
    const Model models[] = {
        {ModelKind::binomial, 0}, {ModelKind::poisson, 0}, {ModelKind::hypergeometric, 500}};
    for (const Model& model : models) {
        for (const ChainPlan plan :
             {ChainPlan{20, 3}, ChainPlan{5, 1}, ChainPlan{5, 4}, ChainPlan{100, 10}, ChainPlan{13, 1000}}) {
            for (const double q : {0.0, 0.002, 0.01, 0.05, 0.1, 0.2, 0.5}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(model.kind) << " " << plan.n << "/"
                                                << plan.i << " at " << q);
                const ChainPoint point = chain_point(plan, model, q);
                const double expected = static_cast<double>(closed_form_pa(plan, model, q));
                // The lot's probabilities are within 1e-13 of their own (stage_count.hpp).
                const double relative = model.kind == ModelKind::hypergeometric ? 1e-13 : 1e-14;
                EXPECT_NEAR(point.pa, expected, relative * expected + 1e-300);
                const Probabilities p = probabilities(plan.n, model, q);
                EXPECT_NEAR(point.p0, static_cast<double>(p.p0),
                            relative * static_cast<double>(p.p0) + 1e-300);
                // Between the plans n/0 and n/1.
                EXPECT_GE(point.pa, point.p0);
                EXPECT_LE(point.pa, point.p0 + point.p1 + 1e-15);
            }
        }
    }
}

// A chain of lots, each sample drawn unit by unit (in a lot: without
// replacement), and the rule applied with the record of the samples
// before; Pa is the share of lots accepted, its standard error from the
// means of 200 batches (the decisions of neighbouring lots are not
// independent).
double simulated_pa(const ChainPlan& plan, const Model& model, double q, int lots, std::mt19937_64& random,
                    double& standard_error) {
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    const std::int64_t d =
        model.kind == ModelKind::hypergeometric ? std::llround(q * static_cast<double>(model.lot)) : 0;
    std::int64_t clean_before = 0;  // consecutive clean samples just before this lot
    const int batches = 200, per_batch = lots / batches;
    std::vector<double> batch_means;
    for (int b = 0; b < batches; ++b) {
        int accepted = 0;
        for (int k = 0; k < per_batch; ++k) {
            std::int64_t found = 0;
            std::int64_t left = model.lot, bad_left = d;
            for (std::int64_t u = 0; u < plan.n; ++u) {
                bool bad;
                if (model.kind == ModelKind::hypergeometric) {
                    bad = uniform() * static_cast<double>(left) < static_cast<double>(bad_left);
                    --left;
                    if (bad) --bad_left;
                } else {
                    bad = uniform() < q;
                }
                found += bad ? 1 : 0;
            }
            if (found == 0 || (found == 1 && clean_before >= plan.i)) ++accepted;
            clean_before = found == 0 ? clean_before + 1 : 0;
        }
        batch_means.push_back(static_cast<double>(accepted) / per_batch);
    }
    double mean = 0, square = 0;
    for (const double m : batch_means)
        mean += m / batches;
    for (const double m : batch_means)
        square += (m - mean) * (m - mean);
    standard_error = std::sqrt(square / (batches - 1) / batches);
    return mean;
}

TEST(ChainOc, AgreesWithASimulationOfAChainOfLots) {
    std::mt19937_64 random(7);
    const struct {
        ChainPlan plan;
        Model model;
        double q;
    } cases[] = {{{20, 3}, {ModelKind::binomial, 0}, 0.03},
                 {{5, 2}, {ModelKind::binomial, 0}, 0.10},
                 {{20, 3}, {ModelKind::hypergeometric, 200}, 0.04},
                 {{10, 1}, {ModelKind::hypergeometric, 60}, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plan.n << "/" << c.plan.i << " at " << c.q);
        double se = 0;
        const double simulated = simulated_pa(c.plan, c.model, c.q, 400000, random, se);
        EXPECT_NEAR(chain_point(c.plan, c.model, c.q).pa, simulated, 4 * se);
        EXPECT_LT(se, 0.002);
    }
}

// The mistat package's test_chainPlanBinomial and test_chainPlanPoisson
// (Kenett, Zacks and Gedeck; repository gedeck/mistat, file
// src/mistat/acceptanceSampling/dodge/tests/test_dodge.py), which equal R's
// Dodge package's ChainBinomial(1000, 20, 3): N = 1000, n = 20, i = 3. The
// tolerances are the package's own (numpy's assert_array_almost_equal with
// decimal=5 for OC and AOQ, decimal=1 for ATI: within 1.5 units of the
// last decimal).
TEST(ChainOc, PublishedChainPlanOfTwentyWithThreeClearSamples) {
    const double p[] = {0.0, 0.05, 0.10, 0.15, 0.20, 0.25};
    const struct {
        Model model;
        double oc[6], aoq[6], ati[6];
    } tables[] = {
        {{ModelKind::binomial, 0},
         {1, 0.37587, 0.12206, 0.03877, 0.01153, 0.00317},
         {0, 0.01842, 0.01196, 0.00570, 0.00226, 0.00078},
         {20, 631.6, 880.4, 962.0, 988.7, 996.9}},
        {{ModelKind::poisson, 0},
         {1, 0.3862, 0.13601, 0.04981, 0.01832, 0.00674},
         {0, 0.01892, 0.01333, 0.00732, 0.00359, 0.00165},
         {20, 621.5, 866.7, 951.2, 982.0, 993.4}},
    };
    for (const auto& t : tables) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(t.model.kind) << " at " << p[k]);
            const ChainPoint point = chain_point({20, 3}, t.model, p[k]);
            const ChainRectifying r = chain_rectifying({20, 3}, t.model, 1000, p[k]);
            EXPECT_NEAR(point.pa, t.oc[k], 1.5e-5);
            EXPECT_NEAR(r.aoq, t.aoq[k], 1.5e-5);
            EXPECT_NEAR(r.ati, t.ati[k], 0.15);
        }
    }
}

TEST(ChainRectifying, InALotTheOneUnitFoundIsReplaced) {
    const Model lot{ModelKind::hypergeometric, 200};
    const ChainPlan plan{20, 3};
    for (const double q : {0.0, 0.01, 0.05, 0.2}) {
        SCOPED_TRACE(q);
        const ChainPoint point = chain_point(plan, lot, q);
        const ChainRectifying r = chain_rectifying(plan, lot, 123, q);  // the lot's own size counts
        const long double d = static_cast<long double>(std::llround(q * 200));
        const Probabilities p = probabilities(20, lot, q);
        // Accepted with no unit found: D remain; with one found: D - 1.
        const long double left = p.p0 * d + p.p1 * std::pow(p.p0, 3.0L) * (d - 1);
        EXPECT_NEAR(r.aoq, static_cast<double>(left / 200), 1e-15);
        EXPECT_NEAR(r.ati, 20 + (1 - point.pa) * 180, 1e-12);
    }
}

// Every (n, i) with n up to the found n and i up to 200, from the closed
// form: the design is the smallest n, then the smallest i.
TEST(ChainDesign, IsTheSmallestPlanOfAnExhaustiveSearch) {
    const struct {
        double p1, alpha, p2, beta;
        Model model;
    } problems[] = {{0.002, 0.05, 0.05, 0.10, {ModelKind::binomial, 0}},
                    {0.005, 0.05, 0.10, 0.10, {ModelKind::binomial, 0}},
                    {0.002, 0.10, 0.03, 0.05, {ModelKind::poisson, 0}},
                    {0.005, 0.05, 0.08, 0.10, {ModelKind::hypergeometric, 400}}};
    for (const auto& c : problems) {
        SCOPED_TRACE(testing::Message()
                     << c.p1 << " " << c.p2 << " model " << static_cast<int>(c.model.kind));
        const ChainDesign design = design_chain_plan({c.p1, c.alpha, c.p2, c.beta, c.model, 0});
        ASSERT_EQ(design.status, SearchStatus::found);
        const auto meets = [&](std::int64_t n, std::int64_t i) {
            return closed_form_pa({n, i}, c.model, c.p1) >= 1 - c.alpha &&
                   closed_form_pa({n, i}, c.model, c.p2) <= c.beta;
        };
        std::int64_t found_n = 0, found_i = 0;
        for (std::int64_t n = 1; n <= design.plan.n && found_n == 0; ++n)
            for (std::int64_t i = 1; i <= 200 && found_n == 0; ++i)
                if (meets(n, i)) found_n = n, found_i = i;
        EXPECT_EQ(design.plan.n, found_n);
        EXPECT_EQ(design.plan.i, found_i);
        // The range of i that meet both points with this n.
        if (design.most_i > 0) {
            EXPECT_TRUE(meets(design.plan.n, design.most_i));
            EXPECT_FALSE(meets(design.plan.n, design.most_i + 1));
        } else {
            EXPECT_TRUE(meets(design.plan.n, 100000));
        }
        EXPECT_NEAR(design.pa_at_p1, static_cast<double>(closed_form_pa(design.plan, c.model, c.p1)), 1e-13);
    }
}

TEST(ChainDesign, AFixedIAndRequestsNoChainMeets) {
    const ChainDesign fixed = design_chain_plan({0.002, 0.05, 0.05, 0.10, {ModelKind::binomial, 0}, 6});
    ASSERT_EQ(fixed.status, SearchStatus::found);
    EXPECT_EQ(fixed.plan.i, 6);
    const auto meets = [](std::int64_t n) {
        const Model m{ModelKind::binomial, 0};
        return closed_form_pa({n, 6}, m, 0.002) >= 0.95 && closed_form_pa({n, 6}, m, 0.05) <= 0.10;
    };
    EXPECT_TRUE(meets(fixed.plan.n));
    EXPECT_FALSE(meets(fixed.plan.n - 1));
    // Points too close for a plan between n/0 and n/1.
    EXPECT_EQ(design_chain_plan({0.01, 0.05, 0.012, 0.10, {ModelKind::binomial, 0}, 0}).status,
              SearchStatus::no_plan);
    EXPECT_EQ(design_chain_plan({0.05, 0.05, 0.01, 0.10, {ModelKind::binomial, 0}, 0}).status,
              SearchStatus::points_not_increasing);
    EXPECT_EQ(design_chain_plan({0.01, 0.05, 0.05, 0.6, {ModelKind::binomial, 0}, 0}).status,
              SearchStatus::risks_out_of_range);
    EXPECT_EQ(design_chain_plan({0.01, 0.05, 0.012, 0.10, {ModelKind::hypergeometric, 100}, 0}).status,
              SearchStatus::points_in_same_unit);
    EXPECT_EQ(design_chain_plan({0.02, 0.05, 0.05, 0.10, {ModelKind::hypergeometric, 40}, 0}).status,
              SearchStatus::lot_too_small);
}

TEST(ChainOc, NaNOutsideTheDomain) {
    EXPECT_TRUE(std::isnan(chain_point({0, 3}, Model{}, 0.1).pa));
    EXPECT_TRUE(std::isnan(chain_point({20, 0}, Model{}, 0.1).pa));
    EXPECT_TRUE(std::isnan(chain_point({20, 3}, Model{}, 1.1).pa));
    EXPECT_TRUE(std::isnan(chain_point({20, 3}, {ModelKind::hypergeometric, 10}, 0.1).pa));
    EXPECT_TRUE(std::isnan(chain_rectifying({20, 3}, Model{}, 10, 0.1).aoq));
}

}  // namespace
}  // namespace varnoke::exact
