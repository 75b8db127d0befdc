// Curtailed inspection: the ASN against an enumeration of every sequence
// of units with the stopping rule applied unit by unit (single and double
// plans, binomial and in a lot), against a simulation for the Poisson
// model, the OC unchanged by curtailment, and the published curtailed
// ASNs of the mistat package and R's Dodge package.
#include "numerics/exact/attributes/curtailed_asn.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "numerics/exact/attributes/operating_characteristic.hpp"

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

struct Inspected {
    bool accepted;
    int units;
};

// One sequence of units (bit j: unit j nonconforming) through the plan:
// every stage but the last inspected whole; the last one unit by unit,
// stopping when the count reaches re (and, fully curtailed, when the
// conforming units of the stage reach n - (ac - count before it)).
Inspected inspect(const SamplingPlan& plan, std::uint32_t bits, Curtailment kind) {
    int count = 0, unit = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const Stage& s = plan.stages[i];
        if (i + 1 < plan.stages.size()) {
            for (std::int64_t u = 0; u < s.n; ++u, ++unit)
                count += static_cast<int>((bits >> unit) & 1u);
            if (count <= s.ac) return {true, unit};
            if (count >= s.re) return {false, unit};
            continue;
        }
        const std::int64_t allowed = s.ac - count;
        if (kind == Curtailment::full && allowed >= s.n) return {true, unit};
        std::int64_t good = 0;
        for (std::int64_t u = 0; u < s.n; ++u, ++unit) {
            if ((bits >> unit) & 1u)
                ++count;
            else
                ++good;
            if (count >= s.re) return {false, unit + 1};
            if (kind == Curtailment::full && good >= s.n - allowed) return {true, unit + 1};
        }
        return {count <= s.ac, unit};
    }
    return {false, unit};
}

TEST(CurtailedAsn, EqualsTheEnumerationOfEverySequenceOfUnits) {
    const SamplingPlan plans[] = {
        single(12, 1),
        single(15, 0),
        single(10, 4),
        single(16, 15),
        SamplingPlan{{Stage{6, 0, 3}, Stage{8, 3, 4}}},
        SamplingPlan{{Stage{5, 1, 3}, Stage{5, 2, 3}, Stage{6, 4, 5}}},
        SamplingPlan{{Stage{4, 0, 5}, Stage{2, 4, 5}}}};  // acceptance certain early
    for (const SamplingPlan& plan : plans) {
        const int total = static_cast<int>(cumulative_sample_size(plan));
        for (const double p : {0.0, 0.02, 0.1, 0.3, 0.7, 1.0}) {
            for (const Curtailment kind : {Curtailment::semi, Curtailment::full}) {
                SCOPED_TRACE(testing::Message() << plan.stages.size() << " stages, n " << total << " at " << p
                                                << (kind == Curtailment::full ? " full" : " semi"));
                long double asn = 0, pa = 0;
                for (std::uint32_t bits = 0; bits < (1u << total); ++bits) {
                    const int ones = __builtin_popcount(bits);
                    const long double w = std::pow(static_cast<long double>(p), ones) *
                                          std::pow(1 - static_cast<long double>(p), total - ones);
                    const Inspected r = inspect(plan, bits, kind);
                    asn += w * r.units;
                    if (r.accepted) pa += w;
                }
                EXPECT_NEAR(curtailed_asn(plan, Model{}, p, kind), static_cast<double>(asn), 1e-12 * total);
                // The decision is the same as without curtailment.
                EXPECT_NEAR(operating_point(plan, ModelKind::binomial, p).pa, static_cast<double>(pa), 1e-12);
            }
        }
    }
}

// In a lot of N units holding D: every arrangement of the D nonconforming
// units among the N is as likely, and the sample is the first units.
TEST(CurtailedAsn, InALotEqualsTheEnumerationOfEveryArrangement) {
    const std::int64_t lot = 14;
    const SamplingPlan plans[] = {single(10, 1), single(14, 2),
                                  SamplingPlan{{Stage{5, 0, 3}, Stage{6, 3, 4}}}};
    for (const SamplingPlan& plan : plans) {
        for (std::int64_t d = 0; d <= lot; d += 2) {
            for (const Curtailment kind : {Curtailment::semi, Curtailment::full}) {
                SCOPED_TRACE(testing::Message() << plan.stages.size() << " stages, D " << d);
                long double asn = 0, pa = 0, arrangements = 0;
                for (std::uint32_t bits = 0; bits < (1u << lot); ++bits) {
                    if (__builtin_popcount(bits) != d) continue;
                    const Inspected r = inspect(plan, bits, kind);
                    asn += r.units;
                    pa += r.accepted ? 1 : 0;
                    arrangements += 1;
                }
                EXPECT_NEAR(curtailed_asn_in_lot(plan, lot, d, kind), static_cast<double>(asn / arrangements),
                            1e-12 * lot);
                EXPECT_NEAR(operating_point_in_lot(plan, lot, d).pa, static_cast<double>(pa / arrangements),
                            1e-12);
                EXPECT_EQ(curtailed_asn(plan, Model{ModelKind::hypergeometric, lot},
                                        static_cast<double>(d) / static_cast<double>(lot), kind),
                          curtailed_asn_in_lot(plan, lot, d, kind));
            }
        }
    }
}

// Units with a Poisson number of nonconformities each, inspected one by
// one until the count reaches re or the stage ends.
TEST(CurtailedAsn, PoissonAgreesWithASimulationOfUnitByUnitInspection) {
    std::mt19937_64 random(3);
    const struct {
        SamplingPlan plan;
        double u;
    } cases[] = {{single(50, 2), 0.05},
                 {single(20, 1), 0.2},
                 {SamplingPlan{{Stage{10, 0, 3}, Stage{20, 3, 4}}}, 0.08}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        std::poisson_distribution<int> per_unit(c.u);
        const int lots = 200000;
        double units = 0, squares = 0;
        for (int k = 0; k < lots; ++k) {
            int count = 0, inspected = 0;
            for (std::size_t i = 0; i < c.plan.stages.size(); ++i) {
                const Stage& s = c.plan.stages[i];
                const bool last = i + 1 == c.plan.stages.size();
                bool stop = false;
                for (std::int64_t u = 0; u < s.n; ++u) {
                    count += per_unit(random);
                    ++inspected;
                    if (last && count >= s.re) {
                        stop = true;
                        break;
                    }
                }
                if (stop || count <= s.ac || count >= s.re) break;
            }
            units += inspected;
            squares += static_cast<double>(inspected) * inspected;
        }
        const double mean = units / lots, sd = std::sqrt(squares / lots - mean * mean);
        const double semi = curtailed_asn(c.plan, Model{ModelKind::poisson, 0}, c.u, Curtailment::semi);
        EXPECT_NEAR(semi, mean, 4 * sd / std::sqrt(lots));
        // No unit's count is bounded, so acceptance is never certain early.
        EXPECT_EQ(curtailed_asn(c.plan, Model{ModelKind::poisson, 0}, c.u, Curtailment::full), semi);
    }
}

// The mistat package's test_curtailedBinomial (Kenett, Zacks and Gedeck;
// repository gedeck/mistat, src/mistat/acceptanceSampling/dodge/tests/
// test_dodge.py), the same as R's Dodge package's CurtBinomial, within the
// package's own decimal=5 (1.5e-5).
TEST(CurtailedAsn, PublishedCurtailedAsns) {
    const double p[] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    const struct {
        std::int64_t n, c;
        double semi[6], full[6];
    } rows[] = {
        {100, 10, {100, 54.95368, 27.5, 18.33333, 13.75, 11}, {90, 54.94922, 27.5, 18.33333, 13.75, 11}},
        {20, 1, {20, 9.596477, 4.998598, 3.333333, 2.5, 2}, {19, 9.58207, 4.99854, 3.33333, 2.5, 2}}};
    for (const auto& row : rows) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << row.n << "/" << row.c << " at " << p[k]);
            EXPECT_NEAR(curtailed_asn(single(row.n, row.c), Model{}, p[k], Curtailment::semi), row.semi[k],
                        1.5e-5);
            EXPECT_NEAR(curtailed_asn(single(row.n, row.c), Model{}, p[k], Curtailment::full), row.full[k],
                        1.5e-5);
        }
    }
}

TEST(CurtailedAsn, NaNOutsideTheDomain) {
    EXPECT_TRUE(std::isnan(curtailed_asn(single(20, 1), Model{}, 1.5, Curtailment::semi)));
    EXPECT_TRUE(std::isnan(curtailed_asn(single(20, 1), Model{}, -0.1, Curtailment::full)));
    EXPECT_TRUE(std::isnan(curtailed_asn_in_lot(single(20, 1), 10, 2, Curtailment::semi)));
    EXPECT_TRUE(std::isnan(curtailed_asn_in_lot(single(20, 1), 100, 101, Curtailment::semi)));
}

}  // namespace
}  // namespace varnoke::exact
