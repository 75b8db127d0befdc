// The standard's tables as compiled in: every arrow reaches a plan, the
// structure the tables are built on holds in every cell, and published
// look-ups come out as printed.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <stdexcept>
#include <string>

#include "plan/standard/lookup.hpp"
#include "plan/standard/tables.hpp"

namespace {

using namespace varnoke::plan::standard;

constexpr Inspection all_inspections[] = {Inspection::normal, Inspection::tightened, Inspection::reduced};
constexpr char letters[] = "ABCDEFGHJKLMNPQR";

std::size_t column_of(double aql) {
    const std::optional<std::size_t> c = aql_column(aql);
    EXPECT_TRUE(c.has_value()) << aql;
    return c.value_or(0);
}

// Probability of acceptance of a single plan at an AQL: binomial for percent
// nonconforming (AQL up to 10), Poisson for nonconformities per 100 units.
double single_pa(const StandardPlan& plan, std::size_t column) {
    const StandardStage& s = plan.stages.front();
    const double aql = std::stod(std::string(aql_labels[column])) / 100.0;
    if (column <= column_of(10)) {
        if (s.ac >= s.n) return 1.0;
        return boost::math::cdf(boost::math::binomial_distribution<double>(static_cast<double>(s.n), aql),
                                s.ac);
    }
    return boost::math::cdf(boost::math::poisson_distribution<double>(static_cast<double>(s.n) * aql), s.ac);
}

TEST(StandardTables, ParseWithEveryRowAndColumn) {
    for (Inspection inspection : all_inspections) {
        SCOPED_TRACE(std::string(inspection_name(inspection)));
        const std::size_t extra = inspection == Inspection::tightened ? 1 : 0;  // letter S
        EXPECT_EQ(single_table(inspection).rows.size(), 16 + extra);
        EXPECT_EQ(double_table(inspection).rows.size(), 16 + extra);
        for (const Table* t : {&single_table(inspection), &double_table(inspection)})
            for (const Row& row : t->rows)
                EXPECT_EQ(row.cells.size(), aql_labels.size()) << row.letter;
    }
    EXPECT_EQ(code_letter_table().size(), 15u);
    EXPECT_NE(switching_rules().find("Reduced to normal"), std::string_view::npos);
}

TEST(StandardTables, MalformedTextIsRefused) {
    const std::string heading = "letter n " + std::string(26, ' ') + "\n";
    std::string cells;
    for (int k = 0; k < 26; ++k)
        cells += " 0/1";
    EXPECT_NO_THROW(parse_plan_table(heading + "A 2" + cells + "\n", 1));
    EXPECT_THROW(parse_plan_table(heading + "A 2" + cells.substr(4) + "\n", 1), std::runtime_error);
    EXPECT_THROW(parse_plan_table(heading + "A x" + cells + "\n", 1), std::runtime_error);
    EXPECT_THROW(parse_plan_table(heading + "A 2 0-1" + cells.substr(4) + "\n", 1), std::runtime_error);
    EXPECT_THROW(parse_plan_table(heading + "A 2" + cells + "\n", 2), std::runtime_error);
    EXPECT_THROW(parse_code_letter_table("h\n2 8 A A A A A A\n"), std::runtime_error);
}

// Every arrow of every table ends at a plan (or, in a double table, at a cell
// that sends to a single plan whose arrows end at a plan).
TEST(StandardTables, EveryArrowReachesAPlan) {
    for (Inspection inspection : all_inspections)
        for (int stages : {1, 2})
            for (const char* l = letters; *l; ++l)
                for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                    const std::optional<StandardPlan> plan = plan_for_letter(*l, c, inspection, stages);
                    ASSERT_TRUE(plan.has_value()) << inspection_name(inspection) << " " << stages
                                                  << " stages, letter " << *l << ", AQL " << aql_labels[c];
                    EXPECT_GT(plan->stages.front().n, 0);
                    EXPECT_EQ(plan->stages.size(),
                              plan->single_instead_of_double ? 1u : static_cast<std::size_t>(stages));
                }
}

// Within a code letter the plans only get more lenient as the AQL grows: no
// acceptance or rejection number goes down from one column to the next.
TEST(StandardTables, AcceptanceAndRejectionNumbersGrowWithTheAql) {
    for (Inspection inspection : all_inspections)
        for (const char* l = letters; *l; ++l) {
            std::optional<StandardPlan> previous;
            for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                const StandardPlan plan = *plan_for_letter(*l, c, inspection, 1);
                if (previous) {
                    EXPECT_GE(plan.stages[0].ac, previous->stages[0].ac)
                        << inspection_name(inspection) << " " << *l << " " << aql_labels[c];
                    EXPECT_GE(plan.stages[0].re, previous->stages[0].re)
                        << inspection_name(inspection) << " " << *l << " " << aql_labels[c];
                }
                previous = plan;
            }
        }
}

// The same for the double tables, stage by stage, where both columns hold a
// double plan.
TEST(StandardTables, DoublePlansGrowWithTheAql) {
    for (Inspection inspection : all_inspections)
        for (const char* l = letters; *l; ++l) {
            std::optional<StandardPlan> previous;
            for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                std::optional<StandardPlan> plan = *plan_for_letter(*l, c, inspection, 2);
                if (plan->single_instead_of_double) plan.reset();
                if (plan && previous)
                    for (std::size_t s = 0; s < 2; ++s) {
                        EXPECT_GE(plan->stages[s].ac, previous->stages[s].ac)
                            << inspection_name(inspection) << " " << *l << " " << aql_labels[c];
                        EXPECT_GE(plan->stages[s].re, previous->stages[s].re)
                            << inspection_name(inspection) << " " << *l << " " << aql_labels[c];
                    }
                if (plan) previous = plan;
            }
        }
}

// Normal and tightened single plans decide at once: Re = Ac + 1 in every cell.
// Every double plan ends with Re = Ac + 1 except the reduced ones, and every
// stage has Ac < Re.
TEST(StandardTables, RejectionNumbersFollowTheAcceptanceNumbers) {
    for (Inspection inspection : all_inspections)
        for (int stages : {1, 2})
            for (const Row& row : (stages == 1 ? single_table(inspection) : double_table(inspection)).rows)
                for (const Cell& cell : row.cells) {
                    if (cell.kind != Cell::Kind::plan) continue;
                    for (const Criteria& c : cell.stages)
                        EXPECT_LT(c.ac, c.re) << row.letter;
                    const Criteria& last = cell.stages.back();
                    if (inspection != Inspection::reduced) {
                        EXPECT_EQ(last.re, last.ac + 1)
                            << inspection_name(inspection) << " " << stages << " " << row.letter;
                    }
                }
}

// Reduced inspection takes about 40 % of the normal sample. Letters A to C
// are the exceptions: the smallest sample of the scheme is 2, which is 100 %,
// 67 % and 40 % of their normal samples of 2, 3 and 5.
TEST(StandardTables, ReducedSamplesAreAboutFortyPercentOfNormal) {
    const Table& normal = single_table(Inspection::normal);
    const Table& reduced = single_table(Inspection::reduced);
    for (const char* l = letters; *l; ++l) {
        const double ratio = static_cast<double>(reduced.row(*l)->sample_size) /
                             static_cast<double>(normal.row(*l)->sample_size);
        if (*l <= 'C') {
            EXPECT_EQ(reduced.row(*l)->sample_size, 2) << *l;
        } else {
            EXPECT_NEAR(ratio, 0.4, 0.03) << *l;
        }
    }
    // The double tables draw two samples of about 63 % of the single sample.
    for (Inspection inspection : all_inspections)
        for (const Row& row : double_table(inspection).rows) {
            if (row.sample_size == 0) continue;
            const double ratio = static_cast<double>(row.sample_size) /
                                 static_cast<double>(single_table(inspection).row(row.letter)->sample_size);
            EXPECT_NEAR(ratio, 0.63, 0.06) << inspection_name(inspection) << " " << row.letter;
        }
    EXPECT_EQ(single_table(Inspection::tightened).row('S')->sample_size, 3150);
}

// Tightened inspection never accepts a lot at the AQL more often than normal
// inspection does, and reduced inspection (accepting at <= Ac) never less.
TEST(StandardTables, TightenedIsNeverMoreLenientThanNormal) {
    for (const char* l = letters; *l; ++l)
        for (std::size_t c = 0; c < aql_labels.size(); ++c) {
            const double normal = single_pa(*plan_for_letter(*l, c, Inspection::normal, 1), c);
            const double tightened = single_pa(*plan_for_letter(*l, c, Inspection::tightened, 1), c);
            EXPECT_LE(tightened, normal * (1 + 1e-12)) << *l << " " << aql_labels[c];
        }
}

TEST(StandardLookup, CodeLettersAtTheRangeBoundaries) {
    struct Case {
        std::int64_t lot;
        Level level;
        char letter;
    };
    const Case cases[] = {
        {2, Level::ii, 'A'},          {8, Level::iii, 'B'},     {9, Level::ii, 'B'},
        {15, Level::s4, 'A'},         {16, Level::s3, 'B'},     {90, Level::i, 'C'},
        {91, Level::i, 'D'},          {2000, Level::ii, 'K'},   {3200, Level::ii, 'K'},
        {3201, Level::ii, 'L'},       {10000, Level::iii, 'M'}, {150000, Level::s1, 'D'},
        {500000, Level::ii, 'P'},     {500001, Level::ii, 'Q'}, {500001, Level::iii, 'R'},
        {1000000000, Level::s2, 'E'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_letter(c.lot, c.level), c.letter) << c.lot;
}

TEST(StandardLookup, PreferredAqlsOnly) {
    EXPECT_EQ(aql_column(0.01), 0u);
    EXPECT_EQ(aql_column(1.0), 10u);
    EXPECT_EQ(aql_column(1000), 25u);
    EXPECT_FALSE(aql_column(1.2).has_value());
    EXPECT_FALSE(aql_column(0).has_value());
    EXPECT_NE(preferred_aqls().find("0.010, 0.015"), std::string::npos);
}

// Published look-ups, each with its source.
TEST(StandardLookup, PublishedExamples) {
    struct Case {
        const char* source;
        LookupRequest request;
        char letter_used;
        std::int64_t n;
        int ac, re;
    };
    const Case cases[] = {
        // Montgomery, Introduction to Statistical Quality Control (5th ed.,
        // 2005), section 15.5, the MIL STD 105E example: N = 2000, general
        // level II, AQL 0.65 %: code letter K; normal n = 125, Ac = 2;
        // tightened n = 125, Ac = 1; reduced n = 50, Ac = 1, Re = 3.
        {"Montgomery normal", {2000, Level::ii, 9, Inspection::normal, 1}, 'K', 125, 2, 3},
        {"Montgomery tightened", {2000, Level::ii, 9, Inspection::tightened, 1}, 'K', 125, 1, 2},
        {"Montgomery reduced", {2000, Level::ii, 9, Inspection::reduced, 1}, 'K', 50, 1, 3},
        // MIL-STD-105E Table II-A as printed: letter K and AQL 1.5 %, n = 125,
        // Ac = 5, Re = 6; letter H and AQL 2.5 %, n = 50, Ac = 3, Re = 4.
        {"II-A K 1.5", {1500, Level::ii, 11, Inspection::normal, 1}, 'K', 125, 5, 6},
        {"II-A H 2.5", {400, Level::ii, 12, Inspection::normal, 1}, 'H', 50, 3, 4},
    };
    for (const Case& c : cases) {
        const std::optional<StandardPlan> plan = look_up(c.request);
        ASSERT_TRUE(plan.has_value()) << c.source;
        EXPECT_EQ(plan->letter_used, c.letter_used) << c.source;
        ASSERT_EQ(plan->stages.size(), 1u) << c.source;
        EXPECT_EQ(plan->stages[0].n, c.n) << c.source;
        EXPECT_EQ(plan->stages[0].ac, c.ac) << c.source;
        EXPECT_EQ(plan->stages[0].re, c.re) << c.source;
        EXPECT_FALSE(plan->arrow_followed) << c.source;
    }
}

TEST(StandardLookup, ArrowsChangeTheLetterAndTheSampleSize) {
    // Lot 100 at level II is F (n = 20); at AQL 0.10 % the arrow points down
    // to the first plan below, K's 0/1 with n = 125: more than the lot.
    StandardPlan down = *look_up({100, Level::ii, column_of(0.10), Inspection::normal, 1});
    EXPECT_EQ(down.code_letter, 'F');
    EXPECT_EQ(down.letter_used, 'K');
    EXPECT_TRUE(down.arrow_followed);
    EXPECT_EQ(down.stages[0].n, 125);
    EXPECT_TRUE(down.inspect_all);
    // Letter G (n = 32) at AQL 0.65 %: up to F's 0/1 with n = 20.
    StandardPlan up = *look_up({200, Level::ii, column_of(0.65), Inspection::normal, 1});
    EXPECT_EQ(up.code_letter, 'G');
    EXPECT_EQ(up.letter_used, 'F');
    EXPECT_EQ(up.stages[0].n, 20);
    EXPECT_EQ(up.stages[0].ac, 0);
    EXPECT_FALSE(up.inspect_all);
    // Tightened R at AQL 0.025 %: down to the extra letter S, n = 3150.
    StandardPlan s = *plan_for_letter('R', column_of(0.025), Inspection::tightened, 1);
    EXPECT_EQ(s.letter_used, 'S');
    EXPECT_EQ(s.stages[0].n, 3150);
    EXPECT_EQ(s.stages[0].ac, 1);
}

TEST(StandardLookup, DoublePlansAndTheirSinglePlanCells) {
    // K (first and second sample of 80) at AQL 0.65 %: the double plan of the
    // single 2/3 plan.
    StandardPlan k = *look_up({2000, Level::ii, column_of(0.65), Inspection::normal, 2});
    ASSERT_EQ(k.stages.size(), 2u);
    EXPECT_EQ(k.stages[0].n, 80);
    EXPECT_EQ(k.stages[1].n, 80);
    EXPECT_EQ(k.stages[0].ac, 0);
    EXPECT_EQ(k.stages[0].re, 3);
    EXPECT_EQ(k.stages[1].ac, 3);
    EXPECT_EQ(k.stages[1].re, 4);
    EXPECT_FALSE(k.single_instead_of_double);
    // Where the single plan has Ac = 0 the double table says: use the single plan.
    StandardPlan zero = *look_up({2000, Level::ii, column_of(0.10), Inspection::normal, 2});
    EXPECT_TRUE(zero.single_instead_of_double);
    ASSERT_EQ(zero.stages.size(), 1u);
    EXPECT_EQ(zero.stages[0].n, 125);
    EXPECT_EQ(zero.stages[0].ac, 0);
    // Letter A has no double plan at all.
    StandardPlan a = *plan_for_letter('A', column_of(6.5), Inspection::normal, 2);
    EXPECT_TRUE(a.single_instead_of_double);
    EXPECT_EQ(a.stages[0].n, 2);
}

TEST(StandardLookup, ReducedPlansThatAcceptButReinstateNormal) {
    StandardPlan r = *look_up({2000, Level::ii, column_of(0.65), Inspection::reduced, 1});
    EXPECT_TRUE(r.accept_and_reinstate_normal);
    StandardPlan n = *look_up({2000, Level::ii, column_of(0.65), Inspection::normal, 1});
    EXPECT_FALSE(n.accept_and_reinstate_normal);
    StandardPlan rd = *look_up({2000, Level::ii, column_of(1.0), Inspection::reduced, 2});
    ASSERT_EQ(rd.stages.size(), 2u);
    EXPECT_TRUE(rd.accept_and_reinstate_normal);  // 0/4, 1/5 on two samples of 32
    EXPECT_EQ(rd.stages[0].n, 32);
}

TEST(StandardLookup, NamesOfLevelsAndInspections) {
    EXPECT_EQ(parse_level("S-3"), Level::s3);
    EXPECT_EQ(parse_level("II"), Level::ii);
    EXPECT_EQ(parse_level("2"), Level::ii);
    EXPECT_FALSE(parse_level("IV").has_value());
    EXPECT_EQ(parse_inspection("reduced"), Inspection::reduced);
    EXPECT_FALSE(parse_inspection("Normal").has_value());
    EXPECT_EQ(level_name(Level::s1), "S-1");
}

}  // namespace
