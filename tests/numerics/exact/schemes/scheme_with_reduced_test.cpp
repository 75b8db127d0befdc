// The switching scheme with reduced inspection (entered after ten lots
// accepted on normal inspection, without the limit numbers) against
// computations of its own: a high power of the transition matrix built here
// from the rules' wording, with the decisions of the last ten lots on normal
// inspection as the state and the reduced plan's three outcomes enumerated
// here from Boost's binomial; a simulation of the rules lot by lot with
// multiple plans; and the cases whose answer can be reasoned out.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numerics/exact/schemes/switching_scheme.hpp"

namespace {

using varnoke::exact::ModelKind;
using varnoke::exact::ReducedStep;
using varnoke::exact::SamplingPlan;
using varnoke::exact::SchemePlansWithReduced;
using varnoke::exact::SchemeStep;
using varnoke::exact::SchemeWithReducedPoint;
using varnoke::exact::SwitchingRules;

// A plan of one or two stages at p by enumeration of the counts (Boost's
// binomial pmf): accepted with the count at most the last Ac, accepted in
// the last stage's gap (Ac < d < Re), rejected; and the ASN.
struct Outcomes {
    long double stay = 0, gap = 0, reject = 0, asn = 0;
};
Outcomes enumerate(const SamplingPlan& plan, double p) {
    Outcomes o;
    const auto& s1 = plan.stages.front();
    const boost::math::binomial_distribution<long double> b1(static_cast<long double>(s1.n), p);
    o.asn = static_cast<long double>(s1.n);
    const bool two = plan.stages.size() == 2;
    for (std::int64_t x = 0; x <= s1.n; ++x) {
        const long double w = boost::math::pdf(b1, static_cast<long double>(x));
        if (x <= s1.ac) {
            o.stay += w;
        } else if (x >= s1.re) {
            o.reject += w;
        } else if (!two) {
            o.gap += w;
        } else {
            const auto& s2 = plan.stages.back();
            o.asn += w * static_cast<long double>(s2.n);
            const boost::math::binomial_distribution<long double> b2(static_cast<long double>(s2.n), p);
            for (std::int64_t y = 0; y <= s2.n; ++y) {
                const long double v = w * boost::math::pdf(b2, static_cast<long double>(y));
                if (x + y <= s2.ac)
                    o.stay += v;
                else if (x + y >= s2.re)
                    o.reject += v;
                else
                    o.gap += v;
            }
        }
    }
    return o;
}

// The chain of the rules' wording. On normal inspection the state is the
// decisions of the lots since normal inspection began, the last ten at most
// (only the histories the rules can reach: after a switch to tightened none
// is kept). A lot on normal inspection is decided and appended; a rejection
// with another among the last five lots (this one included) switches to
// tightened; ten lots on normal inspection all accepted switch to reduced.
// On tightened, the run of acceptances; five: back to normal, no history.
// On reduced, one state: kept, or back to normal with no history.
struct WordingChain {
    std::vector<std::string> histories;  // '0' accepted, '1' rejected, oldest first
    int tightened0 = 0, reduced = 0, states = 0;
    std::vector<long double> m;  // row-major

    int history_index(const std::string& h) const {
        for (std::size_t i = 0; i < histories.size(); ++i)
            if (histories[i] == h) return static_cast<int>(i);
        return -1;
    }

    WordingChain(const Outcomes& normal, const Outcomes& tightened, const Outcomes& red) {
        // Every history reachable from the empty one.
        histories = {""};
        std::map<std::pair<int, char>, std::string> next_history;  // "" = switched
        for (std::size_t i = 0; i < histories.size(); ++i) {
            const std::string h = histories[i];
            for (const char d : {'0', '1'}) {
                std::string after = h + d;
                if (after.size() > 10) after.erase(0, after.size() - 10);
                const std::string last5 = after.size() > 5 ? after.substr(after.size() - 5) : after;
                const bool to_tightened = d == '1' && std::count(last5.begin(), last5.end(), '1') >= 2;
                const bool to_reduced = after == std::string(10, '0');
                if (to_tightened || to_reduced) {
                    next_history[{static_cast<int>(i), d}] = to_tightened ? "T" : "R";
                    continue;
                }
                next_history[{static_cast<int>(i), d}] = after;
                if (std::find(histories.begin(), histories.end(), after) == histories.end())
                    histories.push_back(after);
            }
        }
        const int h = static_cast<int>(histories.size());
        tightened0 = h;
        reduced = h + 5;
        states = h + 6;
        m.assign(static_cast<std::size_t>(states * states), 0.0L);
        const auto add = [&](int from, int to, long double x) {
            m[static_cast<std::size_t>(from * states + to)] += x;
        };
        for (int i = 0; i < h; ++i)
            for (const char d : {'0', '1'}) {
                const std::string& to = next_history[{i, d}];
                const int j = to == "T" ? tightened0 : to == "R" ? reduced : history_index(to);
                add(i, j, d == '0' ? normal.stay : normal.reject);
            }
        for (int j = 0; j < 5; ++j) {
            add(tightened0 + j, j + 1 < 5 ? tightened0 + j + 1 : 0, tightened.stay);
            add(tightened0 + j, tightened0, tightened.reject);
        }
        add(reduced, reduced, red.stay);
        add(reduced, 0, red.gap + red.reject);
    }

    // The matrix squared 40 times, each row brought back to a sum of 1.
    void raise() {
        const auto cell = [&](int i, int j) { return static_cast<std::size_t>(i * states + j); };
        for (int k = 0; k < 40; ++k) {
            std::vector<long double> sq(m.size(), 0.0L);
            for (int i = 0; i < states; ++i) {
                for (int l = 0; l < states; ++l) {
                    const long double a = m[cell(i, l)];
                    if (a == 0) continue;
                    for (int j = 0; j < states; ++j)
                        sq[cell(i, j)] += a * m[cell(l, j)];
                }
                long double sum = 0;
                for (int j = 0; j < states; ++j)
                    sum += sq[cell(i, j)];
                for (int j = 0; j < states; ++j)
                    sq[cell(i, j)] /= sum;
            }
            m = std::move(sq);
        }
    }
};

// Code letter J of MIL-STD-105E (lots of 501 to 1200, level II): single
// plans at AQL 1.0 (normal 80/2, tightened 80/1, reduced 32 with Ac 1, Re 3)
// and 4.0 (80/7, 80/5, reduced 32 with Ac 3, Re 6), at 0.15 (80/0, 125/0,
// reduced 32/0 without gap); double plans at AQL 1.0 (Tables III-A, III-B,
// III-C: normal 50+50 with 0/3, 3/4; tightened 0/2, 1/2; reduced 20+20 with
// 0/3, 0/4).
struct Case {
    const char* name;
    SamplingPlan normal, tightened, reduced;
    std::vector<double> qualities;
};
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"single 1.0", {{{80, 2, 3}}}, {{{80, 1, 2}}}, {{{32, 1, 3}}}, {0.002, 0.01, 0.03, 0.06}},
        {"single 4.0", {{{80, 7, 8}}}, {{{80, 5, 6}}}, {{{32, 3, 6}}}, {0.02, 0.05, 0.1}},
        {"single 0.15, no gap", {{{80, 0, 1}}}, {{{125, 0, 1}}}, {{{32, 0, 1}}}, {0.0005, 0.005, 0.02}},
        {"double 1.0",
         {{{50, 0, 3}, {50, 3, 4}}},
         {{{50, 0, 2}, {50, 1, 2}}},
         {{{20, 0, 3}, {20, 0, 4}}},
         {0.003, 0.015, 0.04}},
    };
    return all;
}

TEST(SchemeWithReduced, AgreesWithAPowerOfTheTransitionMatrixOfTheRules) {
    for (const Case& c : cases())
        for (const double p : c.qualities) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(p));
            const Outcomes on = enumerate(c.normal, p), ot = enumerate(c.tightened, p),
                           red = enumerate(c.reduced, p);
            WordingChain chain(on, ot, red);
            chain.raise();
            long double pa = 0, normal = 0, tightened = 0, reduced = 0, asn = 0;
            for (int s = 0; s < chain.states; ++s) {
                const long double w = chain.m[static_cast<std::size_t>(s)];  // from the start
                if (s < chain.tightened0) {
                    normal += w;
                    pa += w * on.stay;
                    asn += w * on.asn;
                } else if (s < chain.reduced) {
                    tightened += w;
                    pa += w * ot.stay;
                    asn += w * ot.asn;
                } else {
                    reduced += w;
                    pa += w * (red.stay + red.gap);
                    asn += w * red.asn;
                }
            }
            // The three outcomes of the reduced plan as computed by the program.
            const ReducedStep step = varnoke::exact::reduced_step(c.reduced, ModelKind::binomial, p);
            EXPECT_NEAR(step.stay, static_cast<double>(red.stay), 1e-14);
            EXPECT_NEAR(step.reinstate, static_cast<double>(red.gap),
                        1e-14 + 1e-12 * static_cast<double>(red.gap));
            EXPECT_NEAR(step.reject, static_cast<double>(red.reject), 1e-14);
            EXPECT_NEAR(step.asn, static_cast<double>(red.asn), 1e-12);

            const SchemeWithReducedPoint s = varnoke::exact::scheme_with_reduced_operating_point(
                {c.normal, c.tightened, c.reduced}, ModelKind::binomial, p);
            EXPECT_NEAR(s.pa, static_cast<double>(pa), 1e-12);
            EXPECT_NEAR(s.normal, static_cast<double>(normal), 1e-12);
            EXPECT_NEAR(s.tightened, static_cast<double>(tightened), 1e-12);
            EXPECT_NEAR(s.reduced, static_cast<double>(reduced), 1e-12);
            EXPECT_NEAR(s.asn, static_cast<double>(asn), 1e-10);
            EXPECT_NEAR(s.pa + s.pr, 1.0, 1e-14);
            EXPECT_NEAR(s.normal + s.tightened + s.reduced, 1.0, 1e-14);
        }
}

// One lot by a plan of several stages, stage by stage; 0 accepted, 1
// accepted in the last stage's gap, 2 rejected.
int inspect(const SamplingPlan& plan, double p, std::mt19937_64& random, std::int64_t& inspected) {
    std::int64_t found = 0;
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        const auto& s = plan.stages[i];
        found += std::binomial_distribution<std::int64_t>(s.n, p)(random);
        inspected += s.n;
        if (found <= s.ac) return 0;
        if (found >= s.re) return 2;
    }
    return 1;
}

// The rules as written, lot by lot.
struct Inspector {
    SchemePlansWithReduced plans;
    enum { normal, tightened, reduced } in_force = normal;
    std::vector<int> normal_decisions;  // since normal inspection began: 1 rejected
    int accepted_run = 0;               // on tightened

    bool lot(double p, std::mt19937_64& random, std::int64_t& inspected) {
        if (in_force == reduced) {
            const int outcome = inspect(plans.reduced, p, random, inspected);
            if (outcome != 0) {
                in_force = normal;
                normal_decisions.clear();
            }
            return outcome != 2;
        }
        if (in_force == tightened) {
            const bool accepted = inspect(plans.tightened, p, random, inspected) == 0;
            accepted_run = accepted ? accepted_run + 1 : 0;
            if (accepted_run == 5) {
                in_force = normal;
                normal_decisions.clear();
            }
            return accepted;
        }
        const bool accepted = inspect(plans.normal, p, random, inspected) == 0;
        normal_decisions.push_back(accepted ? 0 : 1);
        const std::size_t size = normal_decisions.size();
        int rejected_of_5 = 0, rejected_of_10 = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (i + 5 >= size) rejected_of_5 += normal_decisions[i];
            if (i + 10 >= size) rejected_of_10 += normal_decisions[i];
        }
        if (!accepted && rejected_of_5 >= 2) {
            in_force = tightened;
            accepted_run = 0;
        } else if (size >= 10 && rejected_of_10 == 0) {
            in_force = reduced;
        }
        return accepted;
    }
};

TEST(SchemeWithReduced, AgreesWithASimulationOfTheRules) {
    // Code letter F at AQL 6.5, multiple sampling (Tables IV-A, IV-B, IV-C):
    // the reduced plan accepts up to 2 at its last stage and rejects at 7.
    const SamplingPlan normal{{{5, -1, 3}, {5, 0, 3}, {5, 1, 4}, {5, 2, 5}, {5, 3, 6}, {5, 4, 6}, {5, 6, 7}}};
    const SamplingPlan tightened{
        {{5, -1, 2}, {5, 0, 3}, {5, 0, 3}, {5, 1, 4}, {5, 2, 4}, {5, 3, 5}, {5, 4, 5}}};
    const SamplingPlan reduced{
        {{2, -1, 3}, {2, -1, 3}, {2, 0, 4}, {2, 0, 5}, {2, 1, 6}, {2, 1, 6}, {2, 2, 7}}};
    std::mt19937_64 random(20261225);
    for (const double p : {0.03, 0.08, 0.16}) {
        SCOPED_TRACE(p);
        const SchemeWithReducedPoint exact = varnoke::exact::scheme_with_reduced_operating_point(
            {normal, tightened, reduced}, ModelKind::binomial, p);
        constexpr int runs = 100, lots = 20000, warm = 500;
        constexpr int quantities = 5;
        double sum[quantities] = {}, squares[quantities] = {};
        for (int r = 0; r < runs; ++r) {
            Inspector inspector{{normal, tightened, reduced}, Inspector::normal, {}, 0};
            std::int64_t inspected = 0;
            for (int i = 0; i < warm; ++i)
                inspector.lot(p, random, inspected);
            inspected = 0;
            double counts[4] = {};  // accepted, on normal, on tightened, on reduced
            for (int i = 0; i < lots; ++i) {
                counts[1 + static_cast<int>(inspector.in_force)] += 1;
                counts[0] += inspector.lot(p, random, inspected) ? 1 : 0;
            }
            const double means[quantities] = {counts[0] / lots, counts[1] / lots, counts[2] / lots,
                                              counts[3] / lots, static_cast<double>(inspected) / lots};
            for (int k = 0; k < quantities; ++k) {
                sum[k] += means[k];
                squares[k] += means[k] * means[k];
            }
        }
        const double expected[quantities] = {exact.pa, exact.normal, exact.tightened, exact.reduced,
                                             exact.asn};
        for (int k = 0; k < quantities; ++k) {
            const double mean = sum[k] / runs;
            const double error = std::sqrt((squares[k] / runs - mean * mean) / (runs - 1));
            EXPECT_NEAR(mean, expected[k], 4.5 * error) << "quantity " << k << ", error " << error;
        }
    }
}

// The cases that can be reasoned out.
TEST(SchemeWithReduced, LimitingCases) {
    const Case& single = cases().front();
    const SchemePlansWithReduced plans{single.normal, single.tightened, single.reduced};
    // Nothing nonconforming: ten lots on normal, then reduced for ever.
    const SchemeWithReducedPoint none = scheme_with_reduced_operating_point(plans, ModelKind::binomial, 0.0);
    EXPECT_EQ(none.pa, 1.0);
    EXPECT_EQ(none.reduced, 1.0);
    EXPECT_EQ(none.normal, 0.0);
    EXPECT_EQ(none.asn, 32.0);
    // Everything nonconforming: tightened for ever.
    const SchemeWithReducedPoint all = scheme_with_reduced_operating_point(plans, ModelKind::binomial, 1.0);
    EXPECT_EQ(all.pa, 0.0);
    EXPECT_EQ(all.tightened, 1.0);
    // A tiny quality: reduced inspection is left with probability b = 1 -
    // stay a lot, and the ten lots on normal inspection that follow almost
    // always lead straight back: normal / reduced = 10 b (1 + O(q)), q the
    // normal plan's rejection probability; tightened inspection needs two
    // rejections within five lots and keeps its digits far below that.
    for (const double p : {1e-6, 1e-8}) {
        SCOPED_TRACE(p);
        const ReducedStep r = varnoke::exact::reduced_step(single.reduced, ModelKind::binomial, p);
        const double b = r.reinstate + r.reject;
        const SchemeWithReducedPoint s = scheme_with_reduced_operating_point(plans, ModelKind::binomial, p);
        const double q = varnoke::exact::scheme_step(single.normal, ModelKind::binomial, p).reject;
        EXPECT_NEAR(s.normal / s.reduced / (10.0 * b), 1.0, 100.0 * q + 1e-12);
        EXPECT_GT(s.tightened, 0.0);
        EXPECT_LT(s.tightened, 100.0 * s.normal * q);
    }
    // A poor quality: tightened inspection holds all but ~a^5 of the lots
    // (a its acceptance, 7e-78 at 90 %), which the elimination must not
    // lose to overflow.
    for (const double p : {0.5, 0.9}) {
        SCOPED_TRACE(p);
        const SchemeStep t = varnoke::exact::scheme_step(single.tightened, ModelKind::binomial, p);
        const SchemeWithReducedPoint s = scheme_with_reduced_operating_point(plans, ModelKind::binomial, p);
        EXPECT_NEAR(s.pa / t.accept, 1.0, 1e-12);
        EXPECT_EQ(s.tightened, 1.0);
    }
    // A reduced plan without gap never reinstates normal inspection by an acceptance.
    for (const double p : {1e-4, 0.01, 0.3}) {
        const ReducedStep r =
            varnoke::exact::reduced_step(SamplingPlan{{{32, 0, 1}}}, ModelKind::binomial, p);
        EXPECT_EQ(r.reinstate, 0.0) << p;
        EXPECT_NEAR(r.stay + r.reject, 1.0, 1e-15) << p;
    }
    // Normal inspection that never accepts: reduced never reached, and the
    // chain is the one without reduced inspection.
    const SchemeStep never{0.0, 1.0, 80};
    const SchemeStep t{0.6, 0.4, 125};
    const SchemeWithReducedPoint unreached = scheme_with_reduced_point(never, t, {0.9, 0.05, 0.05, 32});
    const varnoke::exact::SchemePoint without = varnoke::exact::scheme_point(never, t);
    EXPECT_EQ(unreached.reduced, 0.0);
    EXPECT_NEAR(unreached.pa, without.pa, 1e-15);
    EXPECT_NEAR(unreached.tightened, without.tightened, 1e-15);
}

TEST(SchemeWithReduced, LevelsAndBadArguments) {
    const Case& single = cases().front();
    const SchemePlansWithReduced plans{single.normal, single.tightened, single.reduced};
    for (const ModelKind kind : {ModelKind::binomial, ModelKind::poisson}) {
        const auto levels = varnoke::exact::scheme_with_reduced_level_roots(plans, kind, 0.95, 0.90);
        const double targets[] = {0.95, 0.5, 0.10};
        const varnoke::exact::LevelRoot* roots[] = {&levels.aql, &levels.iql, &levels.uql};
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(roots[k]->quality)) << k;
            EXPECT_NEAR(scheme_with_reduced_operating_point(plans, kind, roots[k]->quality).pa, targets[k],
                        1e-12);
        }
        EXPECT_LT(levels.aql.quality, levels.iql.quality);
        EXPECT_LT(levels.iql.quality, levels.uql.quality);
    }
    const SchemeStep n{0.5, 0.5, 10}, t{0.5, 0.5, 10};
    // Outside the domain: a reduced step that does not sum to 1, a negative
    // ASN, bad rules; two closed classes (tightened that never accepts and
    // reduced that always keeps: the long run would depend on the path).
    for (const SchemeWithReducedPoint& bad :
         {scheme_with_reduced_point(n, t, {0.5, 0.3, 0.3, 5}),
          scheme_with_reduced_point(n, t, {1.0, 0.0, 0.0, -1}),
          scheme_with_reduced_point(n, t, {1.0, 0.0, 0.0, 5}, SwitchingRules{5, 5, 10, 0}),
          scheme_with_reduced_point(n, {0.0, 1.0, 10}, {1.0, 0.0, 0.0, 5})})
        EXPECT_TRUE(std::isnan(bad.pa));
    EXPECT_TRUE(std::isnan(scheme_with_reduced_operating_point(plans, ModelKind::hypergeometric, 0.1).pa));
}

}  // namespace
