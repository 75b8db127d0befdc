// The double and multiple tables against their transcriptions in
// tests/data/standard_tables_check, cell by cell through the look-up: the
// plan each cell leads to, as the transcription gives it (it stores every
// arrow as the plan it leads to), and the five multiple plans of 46 CFR
// 160.066-12. Every difference is listed with its reason; a new one fails,
// and so does a listed one that is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plan/standard/lookup.hpp"
#include "plan/standard/tables.hpp"

namespace {

using namespace varnoke::plan::standard;

std::vector<std::vector<std::string>> read_csv(const std::string& name) {
    std::ifstream in(std::string(STANDARD_CHECK_DIR) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ','))
            f.push_back(cell);
        rows.push_back(f);
    }
    return rows;
}

std::size_t column_of(const std::string& label) {
    for (std::size_t k = 0; k < aql_labels.size(); ++k)
        if (aql_labels[k] == label) return k;
    ADD_FAILURE() << "no AQL column " << label;
    return 0;
}

Inspection inspection_of(const std::string& name) {
    const std::optional<Inspection> i = parse_inspection(name);
    EXPECT_TRUE(i.has_value()) << name;
    return i.value_or(Inspection::normal);
}

// "#/2 0/3 ..." as the transcription writes the stages.
std::string stages_text(const StandardPlan& plan) {
    std::string out;
    for (const StandardStage& s : plan.stages) {
        if (!out.empty()) out += ' ';
        out += (s.ac == NO_ACCEPTANCE ? std::string("#") : std::to_string(s.ac)) + "/" + std::to_string(s.re);
    }
    return out;
}

// The transcription's kind and numbers against the look-up of the same cell:
// "single" is the single plan the look-up gives (no plan of more stages),
// "double" the double plan (or, where the double table says so, its single
// plan), "plan" a plan of `stages` stages with the same sample size and numbers.
void compare(const std::string& file, int stages, const std::set<std::string>& known) {
    const auto rows = read_csv(file);
    ASSERT_EQ(rows.size(), 3u * 16u * aql_labels.size()) << file;
    std::set<std::string> found;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 6u) << file;
        const Inspection inspection = inspection_of(r[0]);
        const char letter = r[1][0];
        const std::size_t column = column_of(r[2]);
        const std::string where = r[0] + " " + r[1] + " " + r[2];
        const std::optional<StandardPlan> plan = plan_for_letter(letter, column, inspection, stages);
        ASSERT_TRUE(plan.has_value()) << where;
        bool same = false;
        if (r[3] == "single") {
            const StandardPlan single = *plan_for_letter(letter, column, inspection, 1);
            same = plan->stages.size() == 1 && stages_text(*plan) == stages_text(single) &&
                   plan->stages[0].n == single.stages[0].n;
        } else if (r[3] == "double") {
            const StandardPlan twice = *plan_for_letter(letter, column, inspection, 2);
            same = plan->stages.size() < 7 && stages_text(*plan) == stages_text(twice) &&
                   plan->stages[0].n == twice.stages[0].n;
        } else {
            same = plan->stages.size() == static_cast<std::size_t>(stages) &&
                   std::to_string(plan->stages[0].n) == r[4] && stages_text(*plan) == r[5];
        }
        if (!same) {
            found.insert(where);
            EXPECT_TRUE(known.count(where))
                << file << ": " << where << " leads to " << plan->stages[0].n << " " << stages_text(*plan)
                << " here, to " << r[3] << " " << r[4] << " " << r[5] << " in the transcription";
        }
    }
    for (const std::string& where : known)
        EXPECT_TRUE(found.count(where)) << file << ": listed difference " << where << " is gone";
}

// Table IV-A, F/100 and F/150: the transcription has F's own samples of 5
// with E's plans; the tables here have up arrows to E (samples of 3), as the
// single and double tables do (multiple_normal.txt says why).
TEST(MultipleTablesCheck, AgreeWithTheirTranscriptionButForListedCells) {
    compare("table_4_multiple__aqlschemes.csv", MULTIPLE_STAGES, {"normal F 100", "normal F 150"});
}

// Table III-A: 30 cells where the plans of single Ac 3 and Ac 7 read 1/3,4/5
// and 3/6,9/10 here and 1/4,4/5 and 3/7,8/9 there (a judgment by the OC,
// double_normal.txt gives it); four up-arrow cells at AQL 100 where the
// transcription's Re2 equals its Ac2 (26/26, a typo: the cell leads to E's
// 11/16,26/27); A/10 and A/15, down arrows to C's and B's 0/2,1/2 here, "use
// the single plan" for all of row A there.
TEST(DoubleTablesCheck, AgreeWithTheirTranscriptionButForListedCells) {
    std::set<std::string> known = {"normal L 100", "normal M 100", "normal N 100",
                                   "normal P 100", "normal A 10",  "normal A 15"};
    for (const char* cell :
         {"B 40",   "C 25",   "D 15",   "E 10",   "F 6.5",   "G 4.0", "H 2.5",  "J 1.5",  "K 1.0",  "L 0.65",
          "M 0.40", "N 0.25", "P 0.15", "Q 0.10", "R 0.065", "B 100", "C 65",   "D 40",   "E 25",   "F 15",
          "G 10",   "H 6.5",  "J 4.0",  "K 2.5",  "L 1.5",   "M 1.0", "N 0.65", "P 0.40", "Q 0.25", "R 0.15"})
        known.insert(std::string("normal ") + cell);
    compare("table_3_double__aqlschemes.csv", 2, known);
}

// 46 CFR 160.066-12: the multiple plans of lots up to 280, 281-500, 501-1200,
// 1201-3200 and over 3200 are IV-A's plans at AQL 6.5 of the level-II letters
// G, H, J, K, L. All 105 numbers (stage size, Ac and Re of 35 stages) agree
// but two: the first stage of H and J,
// # there and 0 here (multiple_normal.txt: a judgment by the OC).
TEST(MultipleTablesCheck, FiveNormalPlansAgreeWithTheCoastGuardsTable) {
    const auto rows = read_csv("table_4a_multiple__46cfr.csv");
    ASSERT_EQ(rows.size(), 35u);
    const std::set<std::string> known = {"H 1 ac", "J 1 ac"};
    std::set<std::string> found;
    int compared = 0;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 6u);
        const char letter = r[1][0];
        const std::size_t stage = std::stoul(r[2]) - 1;
        const StandardPlan plan =
            *plan_for_letter(letter, column_of("6.5"), Inspection::normal, MULTIPLE_STAGES);
        ASSERT_EQ(plan.stages.size(), 7u) << letter;
        const StandardStage& s = plan.stages[stage];
        const std::string ac = s.ac == NO_ACCEPTANCE ? "#" : std::to_string(s.ac);
        const struct {
            const char* what;
            std::string mine, theirs;
        } numbers[] = {
            {"n", std::to_string(s.n), r[3]}, {"ac", ac, r[4]}, {"re", std::to_string(s.re), r[5]}};
        for (const auto& x : numbers) {
            ++compared;
            if (x.mine == x.theirs) continue;
            const std::string where = r[1] + " " + r[2] + " " + x.what;
            found.insert(where);
            EXPECT_TRUE(known.count(where))
                << where << ": " << x.mine << " here, " << x.theirs << " in 46 CFR";
        }
    }
    EXPECT_EQ(compared, 105);
    EXPECT_EQ(found, known);
}

}  // namespace
