// The decision on a lot from its summary: the published decisions of the
// JASP module's tests and of Minitab's camera-lens example, with their
// quality indices, estimates and MSD, and the limits of a zero spread.
#include "numerics/exact/variables/lot_decision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "numerics/exact/variables/mvu_estimate.hpp"

namespace varnoke::exact {
namespace {

LotCriterion k_method(double k) {
    return LotCriterion{LotRule::k_method, k, TwoLimitRule{}};
}

LotCriterion m_method(double m) {
    return LotCriterion{LotRule::m_method, 0.0, single_m_rule(m)};
}

double plan_m(std::int64_t n, double k, Sigma sigma) {
    return maximum_fraction(VariablesPlan{n, k, sigma});
}

// JASP acceptance-sampling module 0.96.4, tests/testthat/test-DecideVariableLots.R:
// one limit, the k-method (Sec. 1.1-2.2, 4.1-5.2), with the published Z.
TEST(LotDecision, OneLimitIsTheKMethod) {
    const struct {
        LotSample sample;
        std::optional<double> lower, upper;
        double k;
        double published_q;
        bool accepted;
    } cases[] = {
        {{24, 1.5, 1.0, Sigma::unknown}, 0.1, std::nullopt, 1.309, 1.4, true},         // 1.1
        {{24, 1.5, 2.4, Sigma::known}, 0.5, std::nullopt, 1.309, 0.4167, false},       // 1.2
        {{125, 172.3, 23.7, Sigma::unknown}, std::nullopt, 230.0, 2.5, 2.435, false},  // 2.1
        {{125, 172.3, 23.7, Sigma::unknown}, std::nullopt, 232.0, 2.5, 2.519, true},
        {{125, 172.3, 19.5, Sigma::known}, std::nullopt, 221.0, 2.5, 2.497, false},  // 2.2
        {{125, 172.3, 19.5, Sigma::known}, std::nullopt, 222.0, 2.5, 2.549, true},
        {{100, -0.1887, 1.058, Sigma::unknown}, 0.1, std::nullopt, 1.309, -0.2728, false},  // 4.1
        {{100, -0.1887, 0.1, Sigma::known}, 0.0, std::nullopt, 1.309, -1.887, false},       // 4.2
        {{100, 0.0355, 2.903, Sigma::unknown}, std::nullopt, 7.0, 2.5, 2.399, false},       // 5.1
        {{100, 0.0355, 2.903, Sigma::unknown}, std::nullopt, 8.0, 2.5, 2.744, true},
        {{100, 0.0355, 2.5, Sigma::known}, std::nullopt, 6.0, 2.5, 2.386, false},  // 5.2
        {{100, 0.0355, 2.5, Sigma::known}, std::nullopt, 7.0, 2.5, 2.786, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "n=" << c.sample.n << " mean=" << c.sample.mean << " spread=" << c.sample.spread);
        const LotDecision d = decide_lot(c.sample, LotLimits{c.lower, c.upper}, k_method(c.k));
        ASSERT_TRUE(d.valid);
        EXPECT_NEAR(c.lower ? d.q_lower : d.q_upper, c.published_q, 5e-4);
        EXPECT_EQ(d.accepted, c.accepted);
        EXPECT_EQ(d.index_met, c.accepted);
        EXPECT_TRUE(std::isnan(c.lower ? d.q_upper : d.q_lower));
        // The M-method with the plan's M decides the same with one limit.
        const LotDecision by_m = decide_lot(c.sample, LotLimits{c.lower, c.upper},
                                            m_method(plan_m(c.sample.n, c.k, c.sample.sigma)));
        EXPECT_EQ(by_m.accepted, c.accepted);
    }
}

// Two limits, the M-method with the plan's M (JASP Sec. 3.1, 3.2, 6.1, 6.2;
// the estimates recomputed in research/values/variables.md, Sec. 4).
TEST(LotDecision, TwoLimitsIsTheMMethod) {
    const struct {
        LotSample sample;
        double lower, upper, k;
        double p_lower, p_upper, m;  // NaN: not published
        bool accepted;
    } cases[] = {
        {{785, 35.2, 8.92, Sigma::unknown}, 17.0, 60.0, 2.0, 0.02055, 0.00267, 0.02265, false},  // 3.1
        {{785, 35.2, 8.92, Sigma::unknown}, 16.0, 60.0, 2.0, NAN, NAN, 0.02265, true},
        {{100, 2.033, 1.532, Sigma::unknown}, 0.0, 6.0, 1.309, 0.09183, 0.00429, 0.09487, false},  // 6.1
        {{100, 2.033, 1.532, Sigma::unknown}, 0.0, 7.0, 1.309, 0.09183, 0.00044, 0.09487, true},
        {{100, 2.033, 1.42, Sigma::known}, 1.0, 6.0, 1.309, NAN, NAN, 0.09416, false},  // 6.2
        {{100, 2.033, 1.42, Sigma::known}, 0.0, 6.0, 1.309, NAN, NAN, 0.09416, true},
        {{785, 35.2, 10.12, Sigma::known}, 10.0, 55.0, 2.0, NAN, NAN, NAN, false},  // 3.2
        // JASP accepts this lot by its own rule for sigma known (both
        // indices, 2.49 and 2.055, at least k when 2 Phi(-(U - L)/(2 sigma))
        // is below the AQL); the M-method rejects it: 0.0064 + 0.0199 > M.
        {{785, 35.2, 10.12, Sigma::known}, 10.0, 56.0, 2.0, NAN, NAN, NAN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.sample.n << " L=" << c.lower << " U=" << c.upper
                                          << " spread=" << c.sample.spread);
        const double m = plan_m(c.sample.n, c.k, c.sample.sigma);
        if (!std::isnan(c.m)) {
            EXPECT_NEAR(m, c.m, 5e-6);
        }
        const LotDecision d = decide_lot(c.sample, LotLimits{c.lower, c.upper}, m_method(m));
        ASSERT_TRUE(d.valid);
        if (!std::isnan(c.p_lower)) {
            EXPECT_NEAR(d.p_lower, c.p_lower, 5e-6);
            EXPECT_NEAR(d.p_upper, c.p_upper, 5e-6);
        }
        EXPECT_DOUBLE_EQ(d.p_total, d.p_lower + d.p_upper);
        EXPECT_EQ(d.accepted, c.accepted);
        EXPECT_EQ(d.total_met, c.accepted);
        EXPECT_GT(d.msd, 0.0);
    }
}

// Minitab help, "Example of Variables Acceptance Sampling (Accept/Reject
// Lot)": camera lenses, n = 259, mean 0.403108, s = 0.0469204, LSL 0.395,
// USL 0.415, k = 3.44914: Z.LSL 0.172803, Z.USL 0.253452, MSD 0.0027595,
// reject.
TEST(LotDecision, ReproducesMinitabsCameraLenses) {
    const LotSample sample{259, 0.403108, 0.0469204, Sigma::unknown};
    const LotDecision d =
        decide_lot(sample, LotLimits{0.395, 0.415}, m_method(plan_m(259, 3.44914, Sigma::unknown)));
    ASSERT_TRUE(d.valid);
    // The mean is published to six decimals: 5e-7/s = 1.1e-5 in the indices.
    EXPECT_NEAR(d.q_lower, 0.172803, 1.1e-5);
    EXPECT_NEAR(d.q_upper, 0.253452, 1.1e-5);
    EXPECT_NEAR(d.msd, 0.0027595, 5e-8);
    EXPECT_FALSE(d.accepted);
}

// All values equal: the index is infinite inside the limit, 0 on it and
// minus infinity beyond, and the estimates their limits.
TEST(LotDecision, ZeroSpreadHasTheLimitsOfItsIndices) {
    const LotCriterion k = k_method(1.5);
    const LotDecision inside =
        decide_lot(LotSample{5, 10.0, 0.0, Sigma::unknown}, LotLimits{std::nullopt, 12.0}, k);
    EXPECT_TRUE(inside.valid);
    EXPECT_TRUE(std::isinf(inside.q_upper) && inside.q_upper > 0.0);
    EXPECT_EQ(inside.p_upper, 0.0);
    EXPECT_TRUE(inside.accepted);
    const LotDecision on =
        decide_lot(LotSample{5, 12.0, 0.0, Sigma::unknown}, LotLimits{std::nullopt, 12.0}, k);
    EXPECT_EQ(on.q_upper, 0.0);
    EXPECT_EQ(on.p_upper, 0.5);
    EXPECT_FALSE(on.accepted);
    const LotDecision beyond =
        decide_lot(LotSample{5, 12.5, 0.0, Sigma::unknown}, LotLimits{std::nullopt, 12.0}, k);
    EXPECT_EQ(beyond.p_upper, 1.0);
    EXPECT_FALSE(beyond.accepted);
    const LotDecision two =
        decide_lot(LotSample{5, 11.0, 0.0, Sigma::unknown}, LotLimits{10.0, 12.0}, m_method(0.05));
    EXPECT_EQ(two.p_total, 0.0);
    EXPECT_TRUE(two.accepted);
}

TEST(LotDecision, IsNotValidOutsideItsDomain) {
    const LotSample sample{24, 1.5, 1.0, Sigma::unknown};
    EXPECT_FALSE(decide_lot(sample, LotLimits{}, k_method(1.3)).valid);
    EXPECT_FALSE(decide_lot(sample, LotLimits{2.0, 1.0}, m_method(0.05)).valid);
    EXPECT_FALSE(decide_lot(sample, LotLimits{0.0, 3.0}, k_method(1.3)).valid);  // two limits: the M-method
    EXPECT_FALSE(
        decide_lot(LotSample{2, 1.5, 1.0, Sigma::unknown}, LotLimits{0.0, 3.0}, m_method(0.05)).valid);
    EXPECT_TRUE(
        decide_lot(LotSample{2, 1.5, 1.0, Sigma::unknown}, LotLimits{0.0, std::nullopt}, k_method(1.3))
            .valid);
    EXPECT_FALSE(
        decide_lot(LotSample{24, 1.5, -1.0, Sigma::unknown}, LotLimits{0.0, std::nullopt}, k_method(1.3))
            .valid);
    EXPECT_FALSE(
        decide_lot(LotSample{24, NAN, 1.0, Sigma::unknown}, LotLimits{0.0, std::nullopt}, k_method(1.3))
            .valid);
}

// Separate M's (ANSI/ASQ Z1.9, different AQLs at the two limits): each
// condition fails in its turn. n = 20, mean 5, s = 1, M_L = 1 %, M_U = 5 %.
TEST(LotDecision, SeparateMsSayWhichConditionFailed) {
    const LotCriterion separate{LotRule::m_method, 0.0, separate_m_rule(0.01, 0.05)};
    const struct {
        double lower, upper;
        bool lower_met, upper_met, total_met;
    } cases[] = {
        {2.5, 7.2, true, true, true},     // 0.0032 + 0.0097
        {2.9, 7.3, false, true, true},    // 0.0134 beyond M_L
        {2.2, 6.6, true, false, false},   // 0.0508 beyond M_U
        {2.78, 6.64, true, true, false},  // 0.0090 + 0.0464: each within, the total beyond
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L=" << c.lower << " U=" << c.upper);
        const LotDecision d =
            decide_lot(LotSample{20, 5.0, 1.0, Sigma::unknown}, LotLimits{c.lower, c.upper}, separate);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.lower_met, c.lower_met);
        EXPECT_EQ(d.upper_met, c.upper_met);
        EXPECT_EQ(d.total_met, c.total_met);
        EXPECT_EQ(d.accepted, c.lower_met && c.upper_met && c.total_met);
    }
}

}  // namespace
}  // namespace varnoke::exact
