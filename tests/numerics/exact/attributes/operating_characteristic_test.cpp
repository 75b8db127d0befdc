// The operating characteristic of one- and multiple-stage plans: single
// plans against Boost.Math's distributions directly, multiple plans against
// an enumeration of every outcome of the stage counts in long double.
#include "numerics/exact/attributes/operating_characteristic.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {
namespace {

SamplingPlan single(std::int64_t n, std::int64_t ac) {
    return SamplingPlan{{Stage{n, ac, ac + 1}}};
}

// ---- single plans against Boost.Math ------------------------------------

TEST(SinglePlanOc, EqualsBoostBinomialCdfAndComplement) {
    const struct {
        std::int64_t n, ac;
        double p;
    } cases[] = {{50, 2, 0.05},     {125, 3, 0.01},  {100, 0, 0.0005}, {87324, 1, 7.6e-6},
                 {2000, 150, 0.05}, {20, 19, 0.999}, {80, 7, 1e-9},    {347000, 3500, 0.0105}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.ac << " at " << c.p);
        const OperatingPoint op = exact::operating_point(single(c.n, c.ac), exact::ModelKind::binomial, c.p);
        const boost::math::binomial_distribution<double> b(static_cast<double>(c.n), c.p);
        const double k = static_cast<double>(c.ac);
        EXPECT_DOUBLE_EQ(op.pa, boost::math::cdf(b, k));
        EXPECT_DOUBLE_EQ(op.pr, boost::math::cdf(boost::math::complement(b, k)));
        EXPECT_DOUBLE_EQ(op.asn, static_cast<double>(c.n));
        ASSERT_EQ(op.stages.size(), 1u);
        double found = 0.0;
        for (std::int64_t j = 1; j <= c.ac; ++j)
            found += static_cast<double>(j) * boost::math::pdf(b, double(j));
        EXPECT_NEAR(op.stages[0].found_when_accepted, found, 1e-13 * std::max(1.0, found));
    }
}

TEST(SinglePlanOc, EqualsBoostPoissonCdf) {
    const struct {
        std::int64_t n, ac;
        double u;
    } cases[] = {{79, 7, 0.05}, {79, 7, 0.15}, {10, 0, 1.5}, {5000, 40, 0.01}, {1, 0, 1e-12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.ac << " at " << c.u);
        const OperatingPoint op = exact::operating_point(single(c.n, c.ac), exact::ModelKind::poisson, c.u);
        const boost::math::poisson_distribution<double> d(static_cast<double>(c.n) * c.u);
        EXPECT_DOUBLE_EQ(op.pa, boost::math::cdf(d, double(c.ac)));
        EXPECT_DOUBLE_EQ(op.pr, boost::math::cdf(boost::math::complement(d, double(c.ac))));
    }
}

TEST(SinglePlanOc, EqualsBoostHypergeometricCdf) {
    const struct {
        std::int64_t lot, n, ac, d;
    } cases[] = {{100, 50, 2, 5}, {100, 50, 2, 15}, {1000, 67, 6, 50},     {1000, 67, 6, 150},
                 {10, 10, 3, 4},  {500, 20, 0, 1},  {200000, 315, 2, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.ac << " in " << c.lot << " with D=" << c.d);
        const OperatingPoint op = exact::operating_point_in_lot(single(c.n, c.ac), c.lot, c.d);
        const boost::math::hypergeometric_distribution<double> h(unsigned(c.d), unsigned(c.n),
                                                                 unsigned(c.lot));
        // Boost refuses counts outside the support [least, most].
        const std::int64_t least = std::max<std::int64_t>(0, c.n + c.d - c.lot), most = std::min(c.n, c.d);
        const double expected = c.ac >= most ? 1.0 : c.ac < least ? 0.0 : boost::math::cdf(h, unsigned(c.ac));
        // The lot's probabilities are not Boost's own (stage_count.cpp), and
        // Boost's are off by 1e-14 where exact values are known.
        EXPECT_NEAR(op.pa, expected, 1e-13 * expected);
        EXPECT_NEAR(op.pa + op.pr, 1.0, 1e-15);
    }
}

// A lot of 100, sample 50, accept at 2 or fewer: with D = 5 the count is
// symmetric about 2.5, so Pa is exactly one half; the textbook gives 0.0019
// for D = 15.
TEST(SinglePlanOc, PublishedLotOfOneHundred) {
    EXPECT_NEAR(exact::operating_point_in_lot(single(50, 2), 100, 5).pa, 0.5, 1e-15);
    EXPECT_NEAR(exact::operating_point_in_lot(single(50, 2), 100, 15).pa, 0.0019, 0.00005);
}

TEST(OperatingPoint, QualityOutsideItsRangeGivesNaN) {
    EXPECT_TRUE(std::isnan(exact::operating_point(single(10, 1), exact::ModelKind::binomial, 1.5).pa));
    EXPECT_TRUE(std::isnan(exact::operating_point(single(10, 1), exact::ModelKind::binomial, -0.1).pa));
    EXPECT_TRUE(std::isnan(exact::operating_point(single(10, 1), exact::ModelKind::poisson, INFINITY).pa));
    EXPECT_TRUE(std::isnan(exact::operating_point(single(10, 1), exact::ModelKind::hypergeometric, 0.1).pa));
    EXPECT_TRUE(std::isnan(exact::operating_point_in_lot(single(10, 1), 9, 1).pa));  // sample larger than lot
    EXPECT_TRUE(std::isnan(exact::operating_point_in_lot(single(10, 1), 20, 21).pa));  // D > N
    EXPECT_EQ(exact::operating_point(single(10, 1), exact::ModelKind::binomial, 0.0).pa, 1.0);
    EXPECT_EQ(exact::operating_point(single(10, 1), exact::ModelKind::poisson, 0.0).pa, 1.0);
    EXPECT_EQ(exact::operating_point(single(10, 1), exact::ModelKind::binomial, 1.0).pa, 0.0);
}

// ---- multiple plans against an enumeration ------------------------------

using Real = long double;

Real choose(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n) return 0.0L;
    Real c = 1.0L;
    for (std::int64_t i = 1; i <= k; ++i)
        c = c * Real(n - k + i) / Real(i);
    return c;
}

struct Enumerated {
    Real pa = 0, asn = 0;
    std::vector<Real> accept, reject, found;
};

// Walks every vector of stage counts (y1, ..., yk) with its probability
// `joint(counts)`, deciding as the plan says; `largest(i)` bounds the count
// of stage i.
Enumerated enumerate(const SamplingPlan& plan,
                     const std::function<Real(const std::vector<std::int64_t>&)>& joint,
                     const std::function<std::int64_t(std::size_t)>& largest) {
    Enumerated e;
    const std::size_t k = plan.stages.size();
    e.accept.assign(k, 0);
    e.reject.assign(k, 0);
    e.found.assign(k, 0);
    std::vector<std::int64_t> counts;
    std::function<void(std::int64_t, std::int64_t)> walk = [&](std::int64_t total, std::int64_t sampled) {
        const std::size_t i = counts.size();
        const Stage& s = plan.stages[i];
        for (std::int64_t y = 0; y <= largest(i); ++y) {
            counts.push_back(y);
            const std::int64_t c = total + y;
            if (c <= s.ac || c >= s.re) {
                // Decided: the probability of this prefix is the joint one
                // with the later stages summed out, which `joint` gives for
                // a shorter vector.
                const Real pr = joint(counts);
                e.asn += pr * Real(sampled + s.n);
                if (c <= s.ac) {
                    e.accept[i] += pr;
                    e.found[i] += pr * Real(c);
                    e.pa += pr;
                } else {
                    e.reject[i] += pr;
                }
            } else {
                walk(c, sampled + s.n);
            }
            counts.pop_back();
        }
    };
    walk(0, 0);
    return e;
}

void expect_matches(const OperatingPoint& op, const Enumerated& e) {
    const double tol = 1e-12;
    EXPECT_NEAR(op.pa, double(e.pa), tol);
    EXPECT_NEAR(op.pr, double(1.0L - e.pa), tol);
    EXPECT_NEAR(op.asn, double(e.asn), tol * double(e.asn));
    ASSERT_EQ(op.stages.size(), e.accept.size());
    for (std::size_t i = 0; i < e.accept.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stage " << i + 1);
        EXPECT_NEAR(op.stages[i].accept, double(e.accept[i]), tol);
        EXPECT_NEAR(op.stages[i].reject, double(e.reject[i]), tol);
        EXPECT_NEAR(op.stages[i].found_when_accepted, double(e.found[i]), tol);
    }
}

const SamplingPlan multiple_plans[] = {
    {{{5, 0, 2}, {5, 1, 2}}},
    {{{13, 0, 3}, {13, 3, 4}}},
    {{{20, 1, 4}, {20, 4, 5}}},
    {{{8, 0, 3}, {8, 2, 4}, {8, 4, 5}}},
    {{{6, 0, 4}, {6, 1, 5}, {6, 3, 6}, {6, 5, 6}}},
    {{{12, 0, 5}, {10, 3, 6}, {7, 6, 7}}},
    // Undecided bands wider than the samples can reach: only the counts up to
    // the sample so far are carried.
    {{{5, 0, 9}, {5, 9, 10}}},
    {{{4, 0, 12}, {4, 2, 12}, {4, 11, 12}}},
};

TEST(MultiplePlanOc, BinomialEqualsEnumeration) {
    for (const SamplingPlan& plan : multiple_plans) {
        for (const double p : {0.001, 0.03, 0.1, 0.25, 0.6}) {
            SCOPED_TRACE(testing::Message()
                         << plan.stages.size() << " stages, n1 = " << plan.stages[0].n << ", p = " << p);
            const auto joint = [&](const std::vector<std::int64_t>& y) {
                Real pr = 1.0L;
                for (std::size_t i = 0; i < y.size(); ++i) {
                    const std::int64_t n = plan.stages[i].n;
                    pr *= choose(n, y[i]) * std::pow(Real(p), Real(y[i])) *
                          std::pow(1.0L - Real(p), Real(n - y[i]));
                }
                return pr;
            };
            const Enumerated e = enumerate(plan, joint, [&](std::size_t i) { return plan.stages[i].n; });
            expect_matches(exact::operating_point(plan, exact::ModelKind::binomial, p), e);
        }
    }
}

TEST(MultiplePlanOc, PoissonEqualsEnumeration) {
    for (const SamplingPlan& plan : multiple_plans) {
        for (const double u : {0.002, 0.05, 0.2}) {
            SCOPED_TRACE(testing::Message()
                         << plan.stages.size() << " stages, n1 = " << plan.stages[0].n << ", u = " << u);
            const auto joint = [&](const std::vector<std::int64_t>& y) {
                Real pr = 1.0L;
                for (std::size_t i = 0; i < y.size(); ++i) {
                    const Real m = Real(plan.stages[i].n) * Real(u);
                    pr *= std::exp(-m + Real(y[i]) * std::log(m) - std::lgamma(Real(y[i]) + 1.0L));
                }
                return pr;
            };
            // The tail beyond 60 is below 1e-40 for means up to 5.
            const Enumerated e = enumerate(plan, joint, [](std::size_t) { return std::int64_t{60}; });
            expect_matches(exact::operating_point(plan, exact::ModelKind::poisson, u), e);
        }
    }
}

TEST(MultiplePlanOc, LotEqualsEnumeration) {
    for (const SamplingPlan& plan : multiple_plans) {
        const std::int64_t total = exact::cumulative_sample_size(plan);
        for (const std::int64_t lot : {total, total + 7, 3 * total}) {
            for (const std::int64_t d : {std::int64_t{0}, std::int64_t{1}, lot / 10, lot / 3, lot}) {
                SCOPED_TRACE(testing::Message() << plan.stages.size() << " stages, n1 = " << plan.stages[0].n
                                                << ", N = " << lot << ", D = " << d);
                // Counts y1..yk among the first units, the rest of the lot
                // anywhere: the multivariate hypergeometric probability.
                const auto joint = [&](const std::vector<std::int64_t>& y) {
                    Real pr = 1.0L;
                    std::int64_t found = 0, sampled = 0;
                    for (std::size_t i = 0; i < y.size(); ++i) {
                        pr *= choose(plan.stages[i].n, y[i]);
                        found += y[i];
                        sampled += plan.stages[i].n;
                    }
                    return pr * choose(lot - sampled, d - found) / choose(lot, d);
                };
                const Enumerated e = enumerate(plan, joint, [&](std::size_t i) { return plan.stages[i].n; });
                expect_matches(exact::operating_point_in_lot(plan, lot, d), e);
            }
        }
    }
}

// ---- the work of an evaluation ---------------------------------------------

// 50/1/4+50/4/5 at a quality where every weight is positive: stage 1 starts
// from the count 0 (3 tail calls) and carries the counts 2 and 3 (two point
// probabilities, two products); stage 2 makes 3 tail calls for each.
TEST(OcWork, CountsWhatAnEvaluationDoes) {
    const SamplingPlan plan{{{50, 1, 4}, {50, 4, 5}}};
    const double tail1 = 1.0 + std::sqrt(5.0) / 32.0, tail2 = 1.0 + std::sqrt(6.0) / 32.0;
    const struct {
        Model model;
        double point_cost, tail1, tail2;
    } cases[] = {{{exact::ModelKind::binomial, 0}, 1.0, tail1, tail2},
                 {{exact::ModelKind::poisson, 0}, 1.0, tail1, tail2},
                 {{exact::ModelKind::hypergeometric, 1000},
                  3.0,
                  3.0 + std::sqrt(5.0) / 8.0,
                  3.0 + std::sqrt(6.0) / 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model.kind));
        const OcWork done = exact::operating_point(plan, c.model, 0.05).work;
        EXPECT_EQ(done.tail_probabilities, 9.0);
        EXPECT_EQ(done.point_probabilities, 2.0);
        EXPECT_EQ(done.products, 2.0);
        // Stage 1 holds its one weight, the two carried and (binomial,
        // Poisson) the two point probabilities.
        EXPECT_EQ(done.values_held, c.model.kind == exact::ModelKind::hypergeometric ? 3.0 : 5.0);
        EXPECT_DOUBLE_EQ(done.units, 3.0 * c.tail1 + 6.0 * c.tail2 + 2.0 * c.point_cost + 2.0 / 512.0);
        const OcWork bound = exact::oc_work(plan, c.model);
        EXPECT_EQ(bound.tail_probabilities, done.tail_probabilities);
        EXPECT_EQ(bound.point_probabilities, done.point_probabilities);
        EXPECT_EQ(bound.products, done.products);
        EXPECT_EQ(bound.values_held, done.values_held);
        EXPECT_DOUBLE_EQ(bound.units, done.units);
    }
    // Where the first sample is sure to hold nothing, nothing is carried.
    const OcWork none = exact::operating_point(plan, exact::ModelKind::binomial, 0.0).work;
    EXPECT_EQ(none.tail_probabilities, 3.0);
    EXPECT_EQ(none.products, 0.0);
}

// The bound holds for every plan, model and quality: what a command weighs
// before it starts is never less than what the evaluation does.
TEST(OcWork, BoundsEveryEvaluation) {
    std::vector<SamplingPlan> plans(std::begin(multiple_plans), std::end(multiple_plans));
    plans.push_back(single(50, 2));
    plans.push_back({{{1000, 0, 3000}, {1000, 1000, 3000}, {1000, 2999, 3000}}});
    plans.push_back({{{30, 0, 30}, {30, 29, 30}}});
    for (const SamplingPlan& plan : plans) {
        const std::int64_t total = exact::cumulative_sample_size(plan);
        for (const Model model : {Model{exact::ModelKind::binomial, 0}, Model{exact::ModelKind::poisson, 0},
                                  Model{exact::ModelKind::hypergeometric, total},
                                  Model{exact::ModelKind::hypergeometric, 10 * total}}) {
            const OcWork bound = exact::oc_work(plan, model);
            for (const double q : {0.0, 0.001, 0.05, 0.3, 0.5, 0.9, 1.0}) {
                SCOPED_TRACE(testing::Message() << plan.stages.size() << " stages, n1 = " << plan.stages[0].n
                                                << ", model " << int(model.kind) << ", q = " << q);
                const OcWork done = exact::operating_point(plan, model, q).work;
                EXPECT_LE(done.tail_probabilities, bound.tail_probabilities);
                EXPECT_LE(done.point_probabilities, bound.point_probabilities);
                EXPECT_LE(done.products, bound.products);
                EXPECT_LE(done.values_held, bound.values_held);
                EXPECT_LE(done.units, bound.units);
                // An evaluation holds at most two values per unit of its work.
                EXPECT_LE(bound.values_held, 2.0 * bound.units);
            }
        }
    }
}

// The bound follows what the samples can reach, not the nominal band: a
// first stage of 10 with its rejection number at a million carries 10 counts;
// a first stage of 10^9 with a band as wide needs gigabytes, and says so.
TEST(OcWork, BandsAreWhatTheSamplesReach) {
    const SamplingPlan narrow{{{10, 0, 1000000}, {10, 1, 1000000}, {1000000, 999999, 1000000}}};
    const OcWork small = exact::oc_work(narrow, Model{});
    EXPECT_LE(small.values_held, 1 + 10 + 10 + 19 + 19);
    const OperatingPoint point = exact::operating_point(narrow, exact::ModelKind::binomial, 0.5);
    EXPECT_NEAR(point.pa + point.pr, 1.0, 1e-12);
    const SamplingPlan wide{{{1000000000, 0, 1000000000}, {1000000000, 999999999, 1000000000}}};
    EXPECT_GE(8.0 * exact::oc_work(wide, Model{}).values_held, 8e9);
}

// ---- plan rules -----------------------------------------------------------

TEST(SamplingPlan, CumulativeSampleSize) {
    const SamplingPlan plan{{{50, 1, 4}, {30, 4, 5}}};
    EXPECT_EQ(exact::cumulative_sample_size(plan), 80);
    EXPECT_EQ(exact::cumulative_sample_size(plan, 1), 50);
    EXPECT_EQ(exact::cumulative_sample_size(plan, 0), 0);
}

TEST(SamplingPlan, NamesTheRuleABrokenPlanBreaks) {
    const struct {
        SamplingPlan plan;
        const char* rule;  // a fragment of the sentence, or nullptr when valid
    } cases[] = {
        {{{{50, 2, 3}}}, nullptr},
        {{{{50, 1, 4}, {50, 4, 5}}}, nullptr},
        {{{{2, 0, 3}, {2, 0, 3}, {2, 3, 4}}}, nullptr},
        {{}, "at least one stage"},
        {{{{0, 0, 1}}}, "sample size of stage 1"},
        {{{{10, -1, 1}}}, "must not be negative"},
        // # (no acceptance) before the last stage only, and only as -1.
        {{{{13, -1, 4}, {13, 1, 6}, {13, 5, 6}}}, nullptr},
        {{{{13, -2, 4}, {13, 3, 4}}}, "must not be negative (# for none)"},
        {{{{13, 0, 4}, {13, -1, 4}, {13, 3, 4}}}, "acceptance number of stage 2 must not be less"},
        {{{{13, 0, 4}, {13, 2, 4}, {13, -1, 0}}}, "must not be negative"},
        {{{{10, 2, 2}}}, "less than its rejection number"},
        {{{{50, 2, 4}, {50, 1, 5}}}, "acceptance number of stage 2 must not be less"},
        {{{{50, 1, 4}, {50, 4, 3}}}, "less than its rejection number"},
        {{{{50, 1, 6}, {50, 4, 5}}}, "rejection number of stage 2 must not be less"},
        {{{{50, 1, 4}, {50, 4, 6}}}, "last stage"},
        {{{{50, 2, 4}}}, "last stage"},
        {{{{5, 5, 6}}}, "sample size up to it (5)"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> broken = exact::broken_plan_rule(c.plan);
        if (c.rule == nullptr) {
            EXPECT_FALSE(broken.has_value()) << *broken;
        } else {
            ASSERT_TRUE(broken.has_value()) << c.rule;
            EXPECT_NE(broken->find(c.rule), std::string::npos) << *broken;
        }
    }
}

// A count of nonconformities is not bounded by the sample, a count of
// nonconforming units is: ac may reach the sample under the Poisson model only,
// and the OC of such a plan is the Poisson sum.
TEST(SamplingPlan, UnderThePoissonModelAcMayReachTheSample) {
    const SamplingPlan reaching{{{3, 44, 45}}};
    const SamplingPlan doubled{{{2, 30, 40}, {2, 50, 51}}};
    for (const SamplingPlan& plan : {reaching, doubled}) {
        EXPECT_FALSE(exact::broken_plan_rule(plan, exact::ModelKind::poisson).has_value());
        for (const exact::ModelKind kind : {exact::ModelKind::binomial, exact::ModelKind::hypergeometric}) {
            const std::optional<std::string> broken = exact::broken_plan_rule(plan, kind);
            ASSERT_TRUE(broken.has_value());
            EXPECT_NE(broken->find("less than the sample size up to it"), std::string::npos) << *broken;
        }
    }
    // The other rules hold under every model.
    EXPECT_TRUE(exact::broken_plan_rule({{{3, 44, 46}}}, exact::ModelKind::poisson).has_value());
    EXPECT_TRUE(exact::broken_plan_rule({{{3, 45, 44}}}, exact::ModelKind::poisson).has_value());
    // 10 nonconformities a unit: Poisson(30) in the 3 units.
    const OperatingPoint op = exact::operating_point(reaching, exact::ModelKind::poisson, 10.0);
    EXPECT_NEAR(op.pa, boost::math::cdf(boost::math::poisson_distribution<double>(30.0), 44.0), 1e-14);
    EXPECT_NEAR(op.pa + op.pr, 1.0, 1e-14);
}

TEST(DefectivesInLot, RoundsToTheNearestWholeNumber) {
    EXPECT_EQ(exact::defectives_in_lot(0.05, 100), 5);
    EXPECT_EQ(exact::defectives_in_lot(0.15, 1000), 150);
    EXPECT_EQ(exact::defectives_in_lot(0.0149, 100), 1);
    EXPECT_EQ(exact::defectives_in_lot(0.0151, 100), 2);
    EXPECT_EQ(exact::defectives_in_lot(0.004, 100), 0);
    EXPECT_EQ(exact::defectives_in_lot(0.0, 100), 0);
    EXPECT_EQ(exact::defectives_in_lot(1.0, 100), 100);
}

}  // namespace
}  // namespace varnoke::exact
