// The multiple tables (IV-A, IV-B, IV-C) as compiled in, and the double and
// multiple plans against the single plans they stand for: every cell leads
// to a plan, every plan keeps the rules a multiple plan is made by, and its
// OC is near that of the single plan of the same letter and AQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

bool is_poisson_column(std::size_t column) {
    return column > column_of(10);
}

// The probability that a lot is accepted by the plan, stage by stage from the
// count's own distribution (Boost.Math): the undecided counts are carried from
// stage to stage. With `within_rejection`, the last stage accepts everything
// below Re, as a reduced plan does (the lot is accepted, normal inspection
// comes back).
double acceptance(const std::vector<StandardStage>& stages, double quality, bool poisson,
                  bool within_rejection) {
    std::map<int, double> undecided{{0, 1.0}};
    double pa = 0.0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const StandardStage& s = stages[i];
        const bool last = i + 1 == stages.size();
        const int accept_up_to = last && within_rejection ? s.re - 1 : s.ac;
        std::map<int, double> next;
        for (const auto& [found, weight] : undecided) {
            for (int k = 0; found + k < s.re; ++k) {
                double pk = 0.0;
                if (poisson) {
                    pk = boost::math::pdf(
                        boost::math::poisson_distribution<double>(static_cast<double>(s.n) * quality), k);
                } else {
                    if (k > s.n) break;
                    pk = boost::math::pdf(
                        boost::math::binomial_distribution<double>(static_cast<double>(s.n), quality), k);
                }
                if (found + k <= accept_up_to) {
                    pa += weight * pk;
                } else if (!last) {
                    next[found + k] += weight * pk;
                }
            }
        }
        undecided = std::move(next);
    }
    return pa;
}

TEST(MultipleTables, ParseWithSevenStagesInEveryPlanCell) {
    for (Inspection inspection : all_inspections) {
        SCOPED_TRACE(std::string(inspection_name(inspection)));
        const Table& t = multiple_table(inspection);
        EXPECT_EQ(t.stages, MULTIPLE_STAGES);
        EXPECT_EQ(t.rows.size(), inspection == Inspection::tightened ? 17u : 16u);
        for (const Row& row : t.rows) {
            ASSERT_EQ(row.cells.size(), aql_labels.size()) << row.letter;
            for (const Cell& c : row.cells)
                if (c.kind == Cell::Kind::plan) {
                    EXPECT_EQ(c.stages.size(), 7u) << row.letter;
                }
        }
        EXPECT_EQ(&plan_table(inspection, MULTIPLE_STAGES), &t);
    }
    // The letters with plans of their own, and the size of each sample.
    EXPECT_EQ(multiple_table(Inspection::normal).row('C')->sample_size, 0);
    EXPECT_EQ(multiple_table(Inspection::normal).row('D')->sample_size, 2);
    EXPECT_EQ(multiple_table(Inspection::normal).row('R')->sample_size, 500);
    EXPECT_EQ(multiple_table(Inspection::tightened).row('S')->sample_size, 800);
    EXPECT_EQ(multiple_table(Inspection::reduced).row('E')->sample_size, 0);
    EXPECT_EQ(multiple_table(Inspection::reduced).row('F')->sample_size, 2);
}

TEST(MultipleTables, MalformedTextIsRefused) {
    const std::string heading = "letter stage sample" + std::string(26, ' ') + "\n";
    const auto letter = [](char l, const std::string& n, const std::vector<std::string>& first_cells) {
        std::string text;
        for (int stage = 1; stage <= 7; ++stage) {
            text += std::string(1, l) + " " + std::to_string(stage) + " " +
                    (n == "-" ? "-" : std::to_string(stage * std::stoi(n)));
            for (std::size_t k = 0; k < 26; ++k) {
                const std::string& c = k < first_cells.size() ? first_cells[k] : "*";
                text +=
                    " " +
                    (c == "plan"
                         ? (stage == 1 ? "#/2" : std::to_string(stage - 1) + "/" + std::to_string(stage + 1))
                         : c);
            }
            text += "\n";
        }
        return text;
    };
    EXPECT_NO_THROW(parse_multiple_table(heading + letter('D', "2", {"plan", "v", "++"})));
    // A letter of six lines, a wrong cumulative sample, a mark on some stages only.
    std::string six = letter('D', "2", {});
    six.erase(six.rfind("D 7"));
    EXPECT_THROW(parse_multiple_table(heading + six), std::runtime_error);
    std::string cumulative = letter('D', "2", {});
    cumulative.replace(cumulative.find("D 2 4"), 5, "D 2 5");
    EXPECT_THROW(parse_multiple_table(heading + cumulative), std::runtime_error);
    std::string mixed = letter('D', "2", {"plan"});
    mixed.replace(mixed.find("D 3 6 2/4"), 9, "D 3 6 ^  ");
    EXPECT_THROW(parse_multiple_table(heading + mixed), std::runtime_error);
    // A plan in a letter without a sample size; ++ in a single table.
    EXPECT_THROW(parse_multiple_table(heading + letter('C', "-", {"plan"})), std::runtime_error);
    std::string cells;
    for (int k = 0; k < 25; ++k)
        cells += " 0/1";
    EXPECT_THROW(parse_plan_table("letter n\nA 2 ++" + cells + "\n", 1), std::runtime_error);
}

// Every cell of every multiple table leads to a plan: a multiple plan, or
// through * and ++ the corresponding single or double plan.
TEST(MultipleTables, EveryCellLeadsToAPlan) {
    for (Inspection inspection : all_inspections)
        for (const char* l = letters; *l; ++l)
            for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                const std::optional<StandardPlan> plan = plan_for_letter(*l, c, inspection, MULTIPLE_STAGES);
                ASSERT_TRUE(plan.has_value())
                    << inspection_name(inspection) << " letter " << *l << ", AQL " << aql_labels[c];
                const std::size_t expected = plan->single_instead_of_multiple   ? 1u
                                             : plan->double_instead_of_multiple ? 2u
                                                                                : 7u;
                EXPECT_EQ(plan->stages.size(), expected);
                EXPECT_FALSE(plan->single_instead_of_multiple && plan->double_instead_of_multiple);
                EXPECT_FALSE(plan->single_instead_of_double);
            }
    // A single or double table has no ++, and stages other than 1, 2 and 7 no table.
    EXPECT_FALSE(plan_for_letter('K', column_of(1.0), Inspection::normal, 3).has_value());
}

// The rules of a plan of several stages, in every double and multiple cell:
// Ac < Re at each stage, neither falls from stage to stage, # (no acceptance)
// only before the last stage, the last stage decides (Re = Ac + 1; reduced
// plans may leave a gap, where the lot is accepted and normal inspection
// comes back), and in percent nonconforming the acceptance number stays below
// the units inspected so far.
TEST(MultipleTables, EveryPlanKeepsTheRulesOfSeveralStages) {
    for (Inspection inspection : all_inspections)
        for (int stages : {2, MULTIPLE_STAGES})
            for (const Row& row : plan_table(inspection, stages).rows)
                for (std::size_t c = 0; c < row.cells.size(); ++c) {
                    const Cell& cell = row.cells[c];
                    if (cell.kind != Cell::Kind::plan) continue;
                    SCOPED_TRACE(std::string(inspection_name(inspection)) + " " + std::to_string(stages) +
                                 " stages, " + row.letter + " " + std::string(aql_labels[c]));
                    for (std::size_t s = 0; s < cell.stages.size(); ++s) {
                        const Criteria& k = cell.stages[s];
                        EXPECT_LT(k.ac, k.re);
                        EXPECT_GE(k.ac, NO_ACCEPTANCE);
                        if (s > 0) {
                            EXPECT_GE(k.ac, cell.stages[s - 1].ac);
                            EXPECT_GE(k.re, cell.stages[s - 1].re);
                        }
                        if (!is_poisson_column(c)) {
                            EXPECT_LT(k.ac, static_cast<int>(row.sample_size) * static_cast<int>(s + 1));
                        }
                    }
                    const Criteria& last = cell.stages.back();
                    EXPECT_GE(last.ac, 0);
                    if (inspection == Inspection::reduced) {
                        EXPECT_GT(last.re, last.ac);
                    } else {
                        EXPECT_EQ(last.re, last.ac + 1);
                    }
                }
}

// Along a row the multiple plans only get more lenient with the AQL: no
// acceptance or rejection number of any stage goes down.
TEST(MultipleTables, PlansGrowWithTheAqlStageByStage) {
    for (Inspection inspection : all_inspections)
        for (const char* l = letters; *l; ++l) {
            std::optional<StandardPlan> previous;
            for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                std::optional<StandardPlan> plan = plan_for_letter(*l, c, inspection, MULTIPLE_STAGES);
                if (plan->stages.size() != 7u) plan.reset();
                if (plan && previous)
                    for (std::size_t s = 0; s < 7; ++s) {
                        EXPECT_GE(plan->stages[s].ac, previous->stages[s].ac)
                            << inspection_name(inspection) << " " << *l << " " << aql_labels[c] << " stage "
                            << s + 1;
                        EXPECT_GE(plan->stages[s].re, previous->stages[s].re)
                            << inspection_name(inspection) << " " << *l << " " << aql_labels[c] << " stage "
                            << s + 1;
                    }
                if (plan) previous = plan;
            }
        }
}

// A multiple plan takes seven samples of about a quarter of the single
// sample of its letter.
TEST(MultipleTables, EachSampleIsAboutAQuarterOfTheSingleSample) {
    for (Inspection inspection : all_inspections)
        for (const Row& row : multiple_table(inspection).rows) {
            if (row.sample_size == 0) continue;
            const double ratio = static_cast<double>(row.sample_size) /
                                 static_cast<double>(single_table(inspection).row(row.letter)->sample_size);
            EXPECT_NEAR(ratio, 0.25, 0.03) << inspection_name(inspection) << " " << row.letter;
        }
}

// Each double and multiple cell stands for the single plan of its letter and
// AQL: the plan found comes from the letter whose single plan the single
// table gives (or is that single plan, or the double plan of the cell), and
// its OC is near the single plan's at every quality up to three times the
// single plan's (Ac + 1) / n. How near the standard's plans are, measured:
// up to 0.085 in percent nonconforming (AQL up to 10), 0.22 in
// nonconformities per 100 units, 0.19 for reduced plans (their lot
// acceptance, gap included).
TEST(MultipleTables, PlansStandForTheSinglePlanOfTheirCell) {
    for (Inspection inspection : all_inspections)
        for (int stages : {2, MULTIPLE_STAGES})
            for (const char* l = letters; *l; ++l)
                for (std::size_t c = 0; c < aql_labels.size(); ++c) {
                    SCOPED_TRACE(std::string(inspection_name(inspection)) + " " + std::to_string(stages) +
                                 " stages, " + *l + " " + std::string(aql_labels[c]));
                    const StandardPlan single = *plan_for_letter(*l, c, inspection, 1);
                    const StandardPlan plan = *plan_for_letter(*l, c, inspection, stages);
                    if (plan.stages.size() == 1) {
                        EXPECT_EQ(plan.stages[0].n, single.stages[0].n);
                        EXPECT_EQ(plan.stages[0].ac, single.stages[0].ac);
                        EXPECT_EQ(plan.stages[0].re, single.stages[0].re);
                        continue;
                    }
                    if (plan.stages.size() == 2 && stages == MULTIPLE_STAGES) {
                        const StandardPlan twice = *plan_for_letter(*l, c, inspection, 2);
                        EXPECT_EQ(plan.letter_used, twice.letter_used);
                        EXPECT_EQ(plan.stages[1].ac, twice.stages[1].ac);
                        continue;
                    }
                    EXPECT_EQ(plan.letter_used, single.letter_used);
                    const bool poisson = is_poisson_column(c);
                    const bool reduced = inspection == Inspection::reduced;
                    const double bound = reduced ? 0.19 : poisson ? 0.22 : 0.085;
                    const StandardStage& s = single.stages[0];
                    const double top = 3.0 * (reduced ? s.re : s.ac + 1) / static_cast<double>(s.n);
                    double largest = 0.0;
                    for (int i = 1; i <= 40; ++i) {
                        const double q = top * i / 40.0;
                        if (!poisson && q >= 1.0) break;
                        largest =
                            std::max(largest, std::fabs(acceptance(plan.stages, q, poisson, reduced) -
                                                        acceptance(single.stages, q, poisson, reduced)));
                    }
                    EXPECT_LE(largest, bound);
                }
}

// The vignette of the R package AQLSchemes 1.7-2 (p. 4; the same author as the
// transcription the tables come from, so a check of the look-up more than of
// the numbers): level II, lots of 3,201 to 10,000, normal, AQL 1.5: seven
// samples of 50, Ac 0, 1, 3, 5, 7, 10, 13, Re 4, 6, 8, 10, 11, 12, 14.
TEST(MultipleLookup, PublishedExample) {
    const StandardPlan plan =
        *look_up({5000, Level::ii, column_of(1.5), Inspection::normal, MULTIPLE_STAGES});
    EXPECT_EQ(plan.code_letter, 'L');
    EXPECT_EQ(plan.letter_used, 'L');
    ASSERT_EQ(plan.stages.size(), 7u);
    const int ac[] = {0, 1, 3, 5, 7, 10, 13};
    const int re[] = {4, 6, 8, 10, 11, 12, 14};
    for (std::size_t s = 0; s < 7; ++s) {
        EXPECT_EQ(plan.stages[s].n, 50);
        EXPECT_EQ(plan.stages[s].ac, ac[s]);
        EXPECT_EQ(plan.stages[s].re, re[s]);
    }
}

TEST(MultipleLookup, MarksAndArrows) {
    // Letter C has no multiple plans: at AQL 6.5 the arrow points down to D's
    // first plan (samples of 2, # twice, then 0/2 ...).
    const StandardPlan c = *plan_for_letter('C', column_of(6.5), Inspection::normal, MULTIPLE_STAGES);
    EXPECT_TRUE(c.arrow_followed);
    EXPECT_EQ(c.letter_used, 'D');
    EXPECT_EQ(c.stages[0].ac, NO_ACCEPTANCE);
    EXPECT_EQ(c.stages[1].ac, NO_ACCEPTANCE);
    EXPECT_EQ(c.stages[2].ac, 0);
    // Where the single plan has Ac 0: * (the single plan).
    const StandardPlan zero =
        *look_up({2000, Level::ii, column_of(0.10), Inspection::normal, MULTIPLE_STAGES});
    EXPECT_TRUE(zero.single_instead_of_multiple);
    EXPECT_EQ(zero.stages[0].n, 125);
    // Letter B at AQL 65: ++, B's double plan 2/5,6/7 on samples of 2.
    const StandardPlan b = *plan_for_letter('B', column_of(65), Inspection::normal, MULTIPLE_STAGES);
    EXPECT_TRUE(b.double_instead_of_multiple);
    ASSERT_EQ(b.stages.size(), 2u);
    EXPECT_EQ(b.stages[0].n, 2);
    EXPECT_EQ(b.stages[0].ac, 2);
    EXPECT_EQ(b.stages[1].ac, 6);
    // Letter A at AQL 10: ++, and the double table's arrows lead on to C's
    // 0/2,1/2; at AQL 25: *, A's single 1/2.
    const StandardPlan a10 = *plan_for_letter('A', column_of(10), Inspection::normal, MULTIPLE_STAGES);
    EXPECT_TRUE(a10.double_instead_of_multiple);
    EXPECT_TRUE(a10.arrow_followed);
    EXPECT_EQ(a10.letter_used, 'C');
    const StandardPlan a = *plan_for_letter('A', column_of(25), Inspection::normal, MULTIPLE_STAGES);
    EXPECT_TRUE(a.single_instead_of_multiple);
    ASSERT_EQ(a.stages.size(), 1u);
    EXPECT_EQ(a.stages[0].ac, 1);
    // Tightened R at 0.025: down to the extra letter S, samples of 800.
    const StandardPlan s = *plan_for_letter('R', column_of(0.025), Inspection::tightened, MULTIPLE_STAGES);
    EXPECT_EQ(s.letter_used, 'S');
    EXPECT_EQ(s.stages[0].n, 800);
    // Reduced multiple plans leave a gap at the last stage.
    const StandardPlan r = *look_up({2000, Level::ii, column_of(1.0), Inspection::reduced, MULTIPLE_STAGES});
    ASSERT_EQ(r.stages.size(), 7u);
    EXPECT_TRUE(r.accept_and_reinstate_normal);
}

}  // namespace
