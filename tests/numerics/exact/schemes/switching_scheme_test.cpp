// The switching scheme's chain against three computations of its own: a
// formula of the cycle lengths written by hand for the normal-tightened pair
// with single plans, a high power of the transition matrix built here from
// the rules' wording (the decisions of the last lots, not the chain's
// states), and a simulation of the rules lot by lot with multiple plans.
// The lots until discontinuation against the absorbing chain solved here.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/schemes/switching_scheme.hpp"

namespace {

using varnoke::exact::ModelKind;
using varnoke::exact::SamplingPlan;
using varnoke::exact::scheme_point;
using varnoke::exact::SchemePlans;
using varnoke::exact::SchemePoint;
using varnoke::exact::SchemeStep;
using varnoke::exact::SwitchingRules;

// Single plan n/ac at p: Boost's binomial directly.
SchemeStep single_step(int n, int ac, double p) {
    const boost::math::binomial_distribution<double> b(n, p);
    return SchemeStep{boost::math::cdf(b, ac), boost::math::cdf(boost::math::complement(b, ac)),
                      static_cast<double>(n)};
}

// The renewal argument by hand, for the standard's rules (window 5, return
// after 5): a normal period is the lots up to the first rejection, then up to
// four more; a rejection among them switches, four acceptances start again.
// So with p = P(accept), q = 1 - p on normal: attempts ~ geometric(1 - p^4),
// lots 1/q + (1 - p^4)/q each, rejections one each and one more in the last.
// A tightened spell with a = P(accept): lots until 5 accepted in a row,
// (1 - a^5) / ((1 - a) a^5), of which (1 - a^5) / a^5 rejected.
struct HandFormula {
    double pa, pr, normal, tightened, asn;
};
HandFormula by_hand(const SchemeStep& n, const SchemeStep& t) {
    const long double q = n.reject, a = t.accept, b = t.reject;
    // 1 - p^4 and 1 - a^5 from log1p, so that a small q or b keeps its digits.
    const long double s = -std::expm1(4.0L * std::log1p(-q));
    const long double normal_lots = (1 / q + s / q) / s;
    const long double normal_rejected = 1 / s + 1;
    const long double a5 = std::pow(a, 5.0L);
    const long double not_a5 = -std::expm1(5.0L * std::log1p(-b));
    const long double spell_lots = not_a5 / (b * a5);
    const long double spell_rejected = not_a5 / a5;
    const long double lots = normal_lots + spell_lots;
    return HandFormula{static_cast<double>((lots - normal_rejected - spell_rejected) / lots),
                       static_cast<double>((normal_rejected + spell_rejected) / lots),
                       static_cast<double>(normal_lots / lots), static_cast<double>(spell_lots / lots),
                       static_cast<double>((normal_lots * n.asn + spell_lots * t.asn) / lots)};
}

TEST(SwitchingScheme, SinglePlansAgreeWithTheCycleFormula) {
    // MIL-STD-105E, code letter K at AQL 1.0: normal 125/3, tightened 125/2;
    // letter H at 2.5: normal 50/3, tightened 50/2; letter J at 0.65: 80/1, 80/1.
    const struct {
        int n, ac_normal, ac_tightened;
        double p;
    } cases[] = {{125, 3, 2, 0.004}, {125, 3, 2, 0.01}, {125, 3, 2, 0.02}, {125, 3, 2, 0.05},
                 {50, 3, 2, 0.025},  {50, 3, 2, 0.08},  {80, 1, 1, 0.01},  {80, 1, 1, 0.03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.p));
        const SchemeStep n = single_step(c.n, c.ac_normal, c.p);
        const SchemeStep t = single_step(c.n, c.ac_tightened, c.p);
        const SchemePoint s = scheme_point(n, t);
        const HandFormula h = by_hand(n, t);
        EXPECT_NEAR(s.pa, h.pa, 1e-12 * h.pa);
        EXPECT_NEAR(s.normal, h.normal, 1e-12);
        EXPECT_NEAR(s.tightened, h.tightened, 1e-12);
        EXPECT_NEAR(s.pr, h.pr, 1e-12 * h.pr);
        EXPECT_NEAR(s.asn, h.asn, 1e-12 * h.asn);
        EXPECT_NEAR(s.pa + s.pr, 1.0, 1e-14);
        EXPECT_NEAR(s.normal + s.tightened, 1.0, 1e-14);
        // Between the two plans.
        EXPECT_LE(s.pa, n.accept * (1 + 1e-15));
        EXPECT_GE(s.pa, t.accept * (1 - 1e-15));
    }
}

// Where normal inspection hardly ever rejects, the chain's small numbers keep
// their digits: the fraction of lots on tightened inspection (about 4 q^2 /
// b a^5 ...) against the cycle formula, relatively.
TEST(SwitchingScheme, RareTightenedInspectionKeepsItsDigits) {
    for (double p : {1e-4, 1e-5, 1e-6}) {
        const SchemeStep n = single_step(125, 3, p);
        const SchemeStep t = single_step(125, 2, p);
        const SchemePoint s = scheme_point(n, t);
        const HandFormula h = by_hand(n, t);
        ASSERT_GT(s.tightened, 0.0) << p;
        EXPECT_NEAR(s.tightened, h.tightened, 1e-11 * h.tightened) << p;
        EXPECT_NEAR(s.pr, h.pr, 1e-11 * h.pr) << p;
    }
}

// The chain written from the rules' wording: on normal inspection the state is
// the decisions of the last (up to) four lots since normal inspection began;
// a rejection with another rejection among them switches to tightened
// (2 of 5 or fewer consecutive lots). On tightened, the run of acceptances.
// Its transition matrix squared 36 times in long double: every row is the
// long-run distribution.
TEST(SwitchingScheme, AgreesWithAPowerOfTheTransitionMatrix) {
    constexpr int histories = 31;  // sequences of 0 ... 4 decisions
    constexpr int states = histories + 5;
    const auto history_index = [](int length, int bits) { return (1 << length) - 1 + bits; };
    const SamplingPlan normal{
        {{13, 0, 4}, {13, 1, 6}, {13, 3, 8}, {13, 5, 10}, {13, 7, 11}, {13, 10, 12}, {13, 13, 14}}};
    const SamplingPlan tightened{
        {{13, -1, 4}, {13, 1, 5}, {13, 2, 6}, {13, 3, 7}, {13, 5, 8}, {13, 7, 9}, {13, 9, 10}}};
    for (double p : {0.04, 0.08, 0.12, 0.2}) {
        SCOPED_TRACE(p);
        const auto on = varnoke::exact::operating_point(normal, ModelKind::binomial, p);
        const auto ot = varnoke::exact::operating_point(tightened, ModelKind::binomial, p);
        std::vector<long double> m(states * states, 0.0L);
        const auto cell = [](int i, int j) { return static_cast<std::size_t>(i * states + j); };
        const auto add = [&](int from, int to, long double x) { m[cell(from, to)] += x; };
        for (int length = 0; length <= 4; ++length)
            for (int bits = 0; bits < (1 << length); ++bits) {
                const int from = history_index(length, bits);
                // Bit i of `bits` is the decision i + 1 lots ago (1 = rejected).
                const auto push = [&](int rejected) {
                    const int l = std::min(length + 1, 4);
                    const int b = ((bits << 1) | rejected) & ((1 << l) - 1);
                    return history_index(l, b);
                };
                add(from, push(0), on.pa);
                add(from, bits != 0 ? histories : push(1), on.pr);
            }
        for (int j = 0; j < 5; ++j) {
            add(histories + j, j + 1 < 5 ? histories + j + 1 : history_index(0, 0), ot.pa);
            add(histories + j, histories, ot.pr);
        }
        // Each squaring doubles the rows' rounding of their sums, so each row
        // is brought back to a sum of 1 after it.
        for (int k = 0; k < 36; ++k) {
            std::vector<long double> sq(states * states, 0.0L);
            for (int i = 0; i < states; ++i) {
                for (int l = 0; l < states; ++l)
                    for (int j = 0; j < states; ++j)
                        sq[cell(i, j)] += m[cell(i, l)] * m[cell(l, j)];
                long double sum = 0;
                for (int j = 0; j < states; ++j)
                    sum += sq[cell(i, j)];
                for (int j = 0; j < states; ++j)
                    sq[cell(i, j)] /= sum;
            }
            m = std::move(sq);
        }
        long double pa = 0, on_normal = 0, asn = 0;
        for (int s = 0; s < states; ++s) {
            const long double w = m[cell(0, s)];  // row of the start: no decisions yet
            const bool is_normal = s < histories;
            pa += w * (is_normal ? on.pa : ot.pa);
            asn += w * (is_normal ? on.asn : ot.asn);
            if (is_normal) on_normal += w;
        }
        const SchemePoint s =
            varnoke::exact::scheme_operating_point({normal, tightened}, ModelKind::binomial, p);
        EXPECT_NEAR(s.pa, static_cast<double>(pa), 1e-12);
        EXPECT_NEAR(s.normal, static_cast<double>(on_normal), 1e-12);
        EXPECT_NEAR(s.asn, static_cast<double>(asn), 1e-10);
    }
}

// One lot inspected by a plan of several stages, the counts drawn unit by unit
// in stage-sized binomial draws; returns whether it is accepted and adds the
// units inspected to `inspected`.
bool inspect(const SamplingPlan& plan, double p, std::mt19937_64& random, std::int64_t& inspected) {
    std::int64_t found = 0;
    for (const auto& s : plan.stages) {
        found += std::binomial_distribution<std::int64_t>(s.n, p)(random);
        inspected += s.n;
        if (found <= s.ac) return true;
        if (found >= s.re) return false;
    }
    return false;  // not reached: the last stage decides
}

// The rules as written, lot by lot, remembering the decisions of normal
// inspection since it began.
struct Inspector {
    SamplingPlan normal, tightened;
    bool on_tightened = false;
    std::vector<bool> normal_rejections;  // since normal inspection began
    int accepted_run = 0;
    int tightened_lots = 0;

    // Inspects one lot; says whether inspection is then discontinued (10
    // consecutive lots on tightened inspection without the switch back).
    bool lot(double p, std::mt19937_64& random, std::int64_t& inspected, bool& accepted) {
        accepted = inspect(on_tightened ? tightened : normal, p, random, inspected);
        if (!on_tightened) {
            normal_rejections.push_back(!accepted);
            int rejected = 0;
            for (std::size_t i = normal_rejections.size() >= 5 ? normal_rejections.size() - 5 : 0;
                 i < normal_rejections.size(); ++i)
                rejected += normal_rejections[i] ? 1 : 0;
            if (rejected >= 2) {
                on_tightened = true;
                accepted_run = 0;
                tightened_lots = 0;
            }
            return false;
        }
        ++tightened_lots;
        accepted_run = accepted ? accepted_run + 1 : 0;
        if (accepted_run == 5) {
            on_tightened = false;
            normal_rejections.clear();
            return false;
        }
        return tightened_lots == 10;
    }
};

TEST(SwitchingScheme, AgreesWithASimulationOfTheRules) {
    // Code letter H at AQL 6.5, multiple sampling (Tables IV-A and IV-B).
    const SamplingPlan normal{
        {{13, 0, 4}, {13, 1, 6}, {13, 3, 8}, {13, 5, 10}, {13, 7, 11}, {13, 10, 12}, {13, 13, 14}}};
    const SamplingPlan tightened{
        {{13, -1, 4}, {13, 1, 5}, {13, 2, 6}, {13, 3, 7}, {13, 5, 8}, {13, 7, 9}, {13, 9, 10}}};
    std::mt19937_64 random(20260101);
    for (double p : {0.08, 0.14}) {
        SCOPED_TRACE(p);
        const SchemePoint exact =
            varnoke::exact::scheme_operating_point({normal, tightened}, ModelKind::binomial, p);
        // Long-run: 100 runs of 20,000 lots after 500 lots of warming up; the
        // spread of the runs' means gives the error of their mean.
        constexpr int runs = 100, lots = 20000, warm = 500;
        double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
        for (int r = 0; r < runs; ++r) {
            Inspector inspector{normal, tightened, false, {}, 0, 0};
            std::int64_t inspected = 0;
            bool accepted = false;
            for (int i = 0; i < warm; ++i)
                inspector.lot(p, random, inspected, accepted);
            inspected = 0;
            double accepted_lots = 0, normal_lots = 0;
            for (int i = 0; i < lots; ++i) {
                normal_lots += inspector.on_tightened ? 0 : 1;
                inspector.lot(p, random, inspected, accepted);
                accepted_lots += accepted ? 1 : 0;
            }
            const double means[3] = {accepted_lots / lots, normal_lots / lots,
                                     static_cast<double>(inspected) / lots};
            for (int k = 0; k < 3; ++k) {
                sum[k] += means[k];
                squares[k] += means[k] * means[k];
            }
        }
        const double expected[3] = {exact.pa, exact.normal, exact.asn};
        for (int k = 0; k < 3; ++k) {
            const double mean = sum[k] / runs;
            const double error = std::sqrt((squares[k] / runs - mean * mean) / (runs - 1));
            EXPECT_NEAR(mean, expected[k], 4.5 * error) << "quantity " << k << ", error " << error;
        }
        // Until discontinuation: 4,000 starts.
        constexpr int starts = 4000;
        double lots_sum = 0, lots_squares = 0;
        for (int r = 0; r < starts; ++r) {
            Inspector inspector{normal, tightened, false, {}, 0, 0};
            std::int64_t inspected = 0;
            bool accepted = false;
            double count = 1;
            while (!inspector.lot(p, random, inspected, accepted))
                ++count;
            lots_sum += count;
            lots_squares += count * count;
        }
        const double mean = lots_sum / starts;
        const double error = std::sqrt((lots_squares / starts - mean * mean) / (starts - 1));
        EXPECT_NEAR(mean, exact.lots_until_discontinued, 4.5 * error) << "error " << error;
    }
}

// The lots until discontinuation against the absorbing chain of the rules
// (the decisions of the last four normal lots; on tightened, the lots so far
// and the run of acceptances), (I - Q) t = 1 solved in long double.
TEST(SwitchingScheme, LotsUntilDiscontinuationSolveTheAbsorbingChain) {
    constexpr int histories = 31;
    const auto history_index = [](int length, int bits) { return (1 << length) - 1 + bits; };
    const auto tightened_index = [](int lots, int run) { return histories + lots * 5 + run; };
    constexpr int states = histories + 50;
    for (const auto& [n, ac_n, ac_t, p] : {std::tuple{50, 3, 2, 0.05}, std::tuple{50, 3, 2, 0.1},
                                           std::tuple{125, 3, 2, 0.03}, std::tuple{80, 1, 1, 0.02}}) {
        SCOPED_TRACE(p);
        const SchemeStep on = single_step(n, ac_n, p);
        const SchemeStep ot = single_step(n, ac_t, p);
        // A = I - Q, augmented with the right side 1.
        std::vector<long double> a(states * (states + 1), 0.0L);
        const auto at = [&](int i, int j) -> long double& {
            return a[static_cast<std::size_t>(i * (states + 1) + j)];
        };
        for (int i = 0; i < states; ++i) {
            at(i, i) = 1;
            at(i, states) = 1;
        }
        for (int length = 0; length <= 4; ++length)
            for (int bits = 0; bits < (1 << length); ++bits) {
                const int from = history_index(length, bits);
                const int l = std::min(length + 1, 4);
                at(from, history_index(l, (bits << 1) & ((1 << l) - 1))) -= on.accept;
                const int reject_to =
                    bits != 0 ? tightened_index(0, 0) : history_index(l, ((bits << 1) | 1) & ((1 << l) - 1));
                at(from, reject_to) -= on.reject;
            }
        for (int lots = 0; lots < 10; ++lots)
            for (int run = 0; run < 5; ++run) {
                const int from = tightened_index(lots, run);
                // After this lot, lots + 1 on tightened: back to normal at 5
                // accepted, discontinued (absorbed) at 10 otherwise.
                if (run + 1 == 5)
                    at(from, history_index(0, 0)) -= ot.accept;
                else if (lots + 1 < 10)
                    at(from, tightened_index(lots + 1, run + 1)) -= ot.accept;
                if (lots + 1 < 10) at(from, tightened_index(lots + 1, 0)) -= ot.reject;
            }
        // Gaussian elimination with partial pivoting.
        for (int c = 0; c < states; ++c) {
            int pivot = c;
            for (int r = c + 1; r < states; ++r)
                if (std::fabs(at(r, c)) > std::fabs(at(pivot, c))) pivot = r;
            for (int j = 0; j <= states; ++j)
                std::swap(at(c, j), at(pivot, j));
            for (int r = 0; r < states; ++r) {
                if (r == c || at(r, c) == 0) continue;
                const long double f = at(r, c) / at(c, c);
                for (int j = c; j <= states; ++j)
                    at(r, j) -= f * at(c, j);
            }
        }
        const long double expected =
            at(history_index(0, 0), states) / at(history_index(0, 0), history_index(0, 0));
        const SchemePoint s = scheme_point(on, ot);
        EXPECT_NEAR(s.lots_until_discontinued, static_cast<double>(expected),
                    1e-11 * static_cast<double>(expected));
    }
}

TEST(SwitchingScheme, EndsOfTheQualityScaleAndBadArguments) {
    // Nothing nonconforming: every lot accepted on normal inspection for ever.
    const SchemePoint none = scheme_point(single_step(50, 1, 0.0), single_step(50, 0, 0.0));
    EXPECT_EQ(none.pa, 1.0);
    EXPECT_EQ(none.normal, 1.0);
    EXPECT_EQ(none.tightened, 0.0);
    EXPECT_TRUE(std::isinf(none.lots_until_discontinued));
    // Everything nonconforming: two lots rejected on normal, then ten on tightened.
    const SchemePoint all = scheme_point(single_step(50, 1, 1.0), single_step(50, 0, 1.0));
    EXPECT_EQ(all.pa, 0.0);
    EXPECT_EQ(all.tightened, 1.0);
    EXPECT_EQ(all.lots_until_discontinued, 12.0);
    // Tightened that accepts every lot: spells of five lots, never discontinued.
    const SchemePoint lenient = scheme_point({0.5, 0.5, 10}, {1.0, 0.0, 20});
    EXPECT_TRUE(std::isinf(lenient.lots_until_discontinued));
    EXPECT_GT(lenient.tightened, 0.0);
    // Another discontinuation limit: below the run that returns, every spell ends in it.
    SwitchingRules three;
    three.discontinue_after = 3;
    const SchemePoint early = scheme_point({0.5, 0.5, 10}, {1.0, 0.0, 20}, three);
    // Normal period 1/q + 1/(q (1 - p^4)) = 2 + 2 / (15/16), then 3 lots.
    EXPECT_NEAR(early.lots_until_discontinued, 2.0 + 32.0 / 15.0 + 3.0, 1e-14);
    // Outside the domain.
    for (const SchemePoint& bad :
         {scheme_point({0.5, 0.6, 1}, {0.5, 0.5, 1}), scheme_point({0.5, 0.5, -1}, {0.5, 0.5, 1}),
          scheme_point({0.5, 0.5, 1}, {1.5, -0.5, 1}),
          scheme_point({0.5, 0.5, 1}, {0.5, 0.5, 1}, SwitchingRules{1, 5, 10})}) {
        EXPECT_TRUE(std::isnan(bad.pa));
        EXPECT_TRUE(std::isnan(bad.lots_until_discontinued));
    }
    EXPECT_TRUE(std::isnan(
        varnoke::exact::scheme_operating_point({SamplingPlan{{{10, 0, 1}}}, SamplingPlan{{{10, 0, 1}}}},
                                               ModelKind::hypergeometric, 0.1)
            .pa));
}

// The scheme's levels: Pa there is the target, and they lie between the two
// plans' own levels (the scheme's OC runs between their OC curves).
TEST(SwitchingScheme, LevelsLieBetweenThoseOfTheTwoPlans) {
    const SchemePlans plans{SamplingPlan{{{125, 3, 4}}}, SamplingPlan{{{125, 2, 3}}}};
    for (ModelKind kind : {ModelKind::binomial, ModelKind::poisson}) {
        const auto levels = varnoke::exact::scheme_level_roots(plans, kind, 0.95, 0.90);
        const double targets[] = {0.95, 0.5, 0.10};
        const varnoke::exact::LevelRoot* roots[] = {&levels.aql, &levels.iql, &levels.uql};
        for (int k = 0; k < 3; ++k) {
            const double pa = varnoke::exact::scheme_operating_point(plans, kind, roots[k]->quality).pa;
            EXPECT_NEAR(pa, targets[k], 1e-12);
            const double normal =
                varnoke::exact::quality_accepted_with(plans.normal, kind, targets[k]).quality;
            const double tightened =
                varnoke::exact::quality_accepted_with(plans.tightened, kind, targets[k]).quality;
            EXPECT_LT(roots[k]->quality, normal);
            EXPECT_GT(roots[k]->quality, tightened);
        }
    }
}

}  // namespace
