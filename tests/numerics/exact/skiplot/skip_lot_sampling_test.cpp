// SkSP-2: Perry's formulas against a simulation of the procedure lot by
// lot (the reference plan's samples drawn unit by unit, the skipping rule
// applied with its state), under the binomial model and in a lot, with a
// single and a double reference plan; the invariants and the direction
// of f and i that the NIST handbook states; a table computed apart.
#include "numerics/exact/skiplot/skip_lot_sampling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

struct Simulated {
    double pa, inspected, asn, aoq, ati;
    double pa_error, asn_error, aoq_error, ati_error;  // standard errors from batch means
};

// Lots one after the other: inspected by the reference plan while
// clearing, then each with probability f; a rejection while skipping goes
// back to clearing. Rejected lots are screened (nothing goes out); an
// accepted lot sends out what its unsampled units hold: in a lot the D
// minus those found, under the binomial model their expectation
// p (N - sampled), the rest of the lot being independent of its sample.
Simulated simulate(const SkipLotPlan& plan, const Model& model, std::int64_t lot, double q, int lots,
                   std::mt19937_64& random) {
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    const bool in_lot = model.kind == ModelKind::hypergeometric;
    const std::int64_t d = in_lot ? std::llround(q * static_cast<double>(lot)) : 0;
    bool skipping = false;
    std::int64_t cleared = 0;
    const int batches = 200, per_batch = lots / batches;
    std::vector<double> pa, asn, aoq, ati;
    double inspected_lots = 0;
    for (int b = 0; b < batches; ++b) {
        double accepted = 0, sampled = 0, out = 0, inspected_units = 0;
        for (int k = 0; k < per_batch; ++k) {
            const bool inspect = !skipping || uniform() < plan.f;
            if (!inspect) {
                accepted += 1;
                out += in_lot ? static_cast<double>(d) : q * static_cast<double>(lot);
                continue;
            }
            inspected_lots += 1;
            // The reference plan, stage by stage, unit by unit.
            std::int64_t left = lot, bad_left = d, found = 0, taken = 0;
            bool accept = false;
            for (const Stage& s : plan.reference.stages) {
                for (std::int64_t u = 0; u < s.n; ++u, ++taken) {
                    bool bad;
                    if (in_lot) {
                        bad = uniform() * static_cast<double>(left) < static_cast<double>(bad_left);
                        --left;
                        if (bad) --bad_left;
                    } else {
                        bad = uniform() < q;
                    }
                    found += bad ? 1 : 0;
                }
                if (found <= s.ac) {
                    accept = true;
                    break;
                }
                if (found >= s.re) break;
            }
            sampled += static_cast<double>(taken);
            if (accept) {
                accepted += 1;
                inspected_units += static_cast<double>(taken);
                out += in_lot ? static_cast<double>(d - found) : q * static_cast<double>(lot - taken);
                cleared += 1;
                if (!skipping && cleared >= plan.i) skipping = true;
            } else {
                inspected_units += static_cast<double>(lot);
                skipping = false;
                cleared = 0;
            }
        }
        pa.push_back(accepted / per_batch);
        asn.push_back(sampled / per_batch);
        aoq.push_back(out / per_batch / static_cast<double>(lot));
        ati.push_back(inspected_units / per_batch);
    }
    const auto mean_and_error = [&](const std::vector<double>& v, double& error) {
        double m = 0, s = 0;
        for (const double x : v)
            m += x / batches;
        for (const double x : v)
            s += (x - m) * (x - m);
        error = std::sqrt(s / (batches - 1) / batches);
        return m;
    };
    Simulated r{};
    r.pa = mean_and_error(pa, r.pa_error);
    r.asn = mean_and_error(asn, r.asn_error);
    r.aoq = mean_and_error(aoq, r.aoq_error);
    r.ati = mean_and_error(ati, r.ati_error);
    r.inspected = inspected_lots / (batches * per_batch);
    return r;
}

TEST(SkipLot, AgreesWithASimulationOfTheProcedure) {
    std::mt19937_64 random(11);
    const struct {
        SkipLotPlan plan;
        Model model;
        std::int64_t lot;
        double q;
    } cases[] = {
        {{single(20, 1), 0.5, 2}, {ModelKind::binomial, 0}, 1000, 0.05},
        {{single(20, 1), 0.25, 4}, {ModelKind::binomial, 0}, 1000, 0.03},
        {{SamplingPlan{{Stage{13, 0, 2}, Stage{13, 1, 2}}}, 1.0 / 3, 3}, {ModelKind::binomial, 0}, 500, 0.04},
        {{single(20, 1), 0.5, 2}, {ModelKind::hypergeometric, 200}, 200, 0.05},
        {{SamplingPlan{{Stage{10, 0, 3}, Stage{10, 3, 4}}}, 0.2, 5},
         {ModelKind::hypergeometric, 100},
         100,
         0.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "f " << c.plan.f << " i " << c.plan.i << " at " << c.q);
        const Simulated s = simulate(c.plan, c.model, c.lot, c.q, 400000, random);
        const SkipLotPoint point = skip_lot_point(c.plan, c.model, c.q);
        const SkipLotRectifying r = skip_lot_rectifying(c.plan, c.model, c.lot, c.q);
        EXPECT_NEAR(point.pa, s.pa, 4 * s.pa_error);
        EXPECT_NEAR(point.asn, s.asn, 4 * s.asn_error);
        EXPECT_NEAR(r.aoq, s.aoq, 4 * s.aoq_error);
        EXPECT_NEAR(r.ati, s.ati, 4 * s.ati_error);
        EXPECT_NEAR(point.fraction_inspected, s.inspected, 0.01);
        EXPECT_NEAR(point.pa, 1 - point.fraction_inspected * (1 - point.reference_pa), 1e-15);
    }
}

TEST(SkipLot, InvariantsAndTheDirectionOfFAndI) {
    const OperatingPoint sure{1.0, 0.0, 20.0, {}, {}};
    const OperatingPoint never{0.0, 1.0, 20.0, {}, {}};
    const OperatingPoint half{0.5, 0.5, 20.0, {}, {}};
    EXPECT_EQ(skip_lot_from_reference(0.3, 4, sure).pa, 1.0);
    EXPECT_EQ(skip_lot_from_reference(0.3, 4, never).pa, 0.0);
    EXPECT_EQ(skip_lot_from_reference(0.3, 4, never).fraction_inspected, 1.0);
    EXPECT_EQ(skip_lot_from_reference(1.0, 4, half).pa, 0.5);  // f = 1: the reference plan
    EXPECT_EQ(skip_lot_from_reference(1.0, 4, half).asn, 20.0);
    // NIST e-Handbook 6.2.7: for a fixed i a smaller f raises Pa; for a
    // fixed f a smaller i raises Pa; the ASN is F times the reference's.
    for (const double p : {0.2, 0.6, 0.95}) {
        const OperatingPoint reference{p, 1 - p, 20.0, {}, {}};
        EXPECT_GT(skip_lot_from_reference(0.25, 3, reference).pa,
                  skip_lot_from_reference(0.5, 3, reference).pa);
        EXPECT_GT(skip_lot_from_reference(0.25, 2, reference).pa,
                  skip_lot_from_reference(0.25, 5, reference).pa);
        const SkipLotPoint point = skip_lot_from_reference(0.25, 3, reference);
        EXPECT_LT(point.asn, 20.0);
        EXPECT_DOUBLE_EQ(point.asn, 20.0 * point.fraction_inspected);
    }
}

// Perry's formula computed apart (special_plans.md, SK1, Python's
// standard library), reference plan n = 20, c = 1, binomial.
TEST(SkipLot, TableComputedApart) {
    const struct {
        double p, f;
        std::int64_t i;
        double pa, inspected;
    } rows[] = {{0.01, 0.5, 2, 0.9914, 0.5085},     {0.05, 0.5, 2, 0.8286, 0.6487},
                {0.05, 1.0 / 3, 4, 0.8335, 0.6304}, {0.10, 0.25, 2, 0.5835, 0.6847},
                {0.15, 0.5, 4, 0.1763, 0.9991},     {0.02, 0.25, 4, 0.9821, 0.2991}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p << " f " << row.f << " i " << row.i);
        const SkipLotPoint point = skip_lot_point({single(20, 1), row.f, row.i}, Model{}, row.p);
        EXPECT_NEAR(point.pa, row.pa, 5e-5);
        EXPECT_NEAR(point.fraction_inspected, row.inspected, 5e-5);
    }
}

TEST(SkipLot, NaNOutsideTheDomain) {
    const SamplingPlan plan = single(20, 1);
    EXPECT_TRUE(std::isnan(skip_lot_point({plan, 0.0, 2}, Model{}, 0.05).pa));
    EXPECT_TRUE(std::isnan(skip_lot_point({plan, 1.5, 2}, Model{}, 0.05).pa));
    EXPECT_TRUE(std::isnan(skip_lot_point({plan, 0.5, 0}, Model{}, 0.05).pa));
    EXPECT_TRUE(std::isnan(skip_lot_point({plan, 0.5, 2}, Model{}, 1.5).pa));
    EXPECT_TRUE(std::isnan(skip_lot_rectifying({plan, 0.5, 2}, Model{}, 10, 0.05).aoq));
}

}  // namespace
}  // namespace varnoke::exact
