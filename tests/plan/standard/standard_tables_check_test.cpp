// The compiled-in tables against a second transcription typed independently
// (tests/data/standard_tables_check/), cell by cell. Where the two differ the
// cell is listed below with the evidence; any other difference fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plan/standard/tables.hpp"

namespace {

using namespace varnoke::plan::standard;

std::vector<std::vector<std::string>> read_csv(const std::string& name) {
    std::ifstream in(std::string(STANDARD_CHECK_DIR) + "/" + name);
    EXPECT_TRUE(in) << name;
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

std::string as_check_text(const Cell& cell) {
    switch (cell.kind) {
        case Cell::Kind::up:
            return "up";
        case Cell::Kind::down:
            return "down";
        case Cell::Kind::use_single:
            return "*";
        case Cell::Kind::use_double:
            return "++";
        case Cell::Kind::none:
            return "blank";
        case Cell::Kind::plan:
            break;
    }
    return std::to_string(cell.stages[0].ac) + "/" + std::to_string(cell.stages[0].re);
}

// Cells where the second transcription differs, as "letter AQL".
// Tightened: between the 0/1 plan and the 1/2 plan of a letter the program's
// copy has two cells of one down arrow, the check copy an up arrow then a
// down arrow. The facilities guide drawn from the standard (its "TABLE 1-B")
// draws a shaft and a down-pointing head there in every row, and a published
// data copy of the tightened table (arrows followed) gives the sample size of
// the plan two letters down, so the program keeps the down arrow.
const std::set<std::string> tightened_differences = {"C 6.5",   "D 4.0",   "E 2.5",  "F 1.5",  "G 1.0",
                                                     "H 0.65",  "J 0.40",  "K 0.25", "L 0.15", "M 0.10",
                                                     "N 0.065", "P 0.040", "Q 0.025"};
// Reduced, letter B (n = 2) from AQL 40 on: the program's copy points up to
// letter A's plans (2/3, 3/4, 5/6, ...), the check copy continues B's own
// diagonal (1/4, 2/5, ...). Both published data copies read here (one from
// a textbook's reprint, one typed from the standard) give B the acceptance
// numbers of A in these columns, which the up arrows give.
const std::set<std::string> reduced_differences = {"B 40",  "B 65",  "B 100", "B 150",
                                                   "B 250", "B 400", "B 650", "B 1000"};

void compare(const Table& table, const std::string& file, const std::set<std::string>& known) {
    const auto rows = read_csv(file);
    ASSERT_EQ(rows.size(), table.rows.size()) << file;
    std::set<std::string> found;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& mine = table.rows[r];
        ASSERT_EQ(rows[r].size(), 2 + aql_labels.size()) << file << " row " << r;
        ASSERT_EQ(rows[r][0], std::string(1, mine.letter)) << file;
        EXPECT_EQ(rows[r][1], std::to_string(mine.sample_size)) << file << " " << mine.letter;
        for (std::size_t c = 0; c < aql_labels.size(); ++c) {
            const std::string theirs = rows[r][2 + c];
            const std::string ours = as_check_text(mine.cells[c]);
            // The check copy writes the standard's blank cells of letter S as
            // up arrows, which is what they amount to.
            if (ours == "blank" && theirs == "up") continue;
            if (ours != theirs) {
                const std::string where = std::string(1, mine.letter) + " " + std::string(aql_labels[c]);
                found.insert(where);
                EXPECT_TRUE(known.count(where))
                    << file << ": " << where << " is " << ours << " here, " << theirs << " in the check copy";
            }
        }
    }
    for (const std::string& where : known)
        EXPECT_TRUE(found.count(where)) << file << ": listed difference " << where << " is gone";
}

TEST(StandardTablesCheck, CodeLettersAgreeEverywhere) {
    const auto rows = read_csv("table_1_code_letters.csv");
    const auto& mine = code_letter_table();
    ASSERT_EQ(rows.size(), mine.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][0], std::to_string(mine[r].from));
        EXPECT_EQ(rows[r][1], mine[r].to == 0 ? "inf" : std::to_string(mine[r].to));
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_EQ(rows[r][2 + k], std::string(1, mine[r].letters[k])) << r;
    }
}

TEST(StandardTablesCheck, SingleNormalAgreesEverywhere) {
    compare(single_table(Inspection::normal), "table_2a_single_normal.csv", {});
}

TEST(StandardTablesCheck, SingleTightenedAgreesButForListedCells) {
    compare(single_table(Inspection::tightened), "table_2b_single_tightened.csv", tightened_differences);
}

TEST(StandardTablesCheck, SingleReducedAgreesButForListedCells) {
    compare(single_table(Inspection::reduced), "table_2c_single_reduced.csv", reduced_differences);
}

}  // namespace
