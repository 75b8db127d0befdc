// The compiled-in tables of the variables standard against the public
// transcriptions they were checked with (tests/data/standard_tables_check/),
// cell by cell; where a transcription differs the cell is listed below with
// the reason it was settled as it is, and any other difference fails. Then
// what ties the tables together where a second transcription is missing:
// Form 2's M is the estimate at Form 1's k (Table B-5's estimator, from
// Boost.Math's incomplete beta here), the reduced tables are the normal ones
// one AQL column on, and the plans accept at their AQL as the standard's
// plans do.
#include <gtest/gtest.h>

#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plan/standard/variables_lookup.hpp"
#include "plan/standard/variables_tables.hpp"

namespace {

using namespace varnoke::plan::standard;

using Csv = std::vector<std::vector<std::string>>;

Csv read_csv(const std::string& name) {
    std::ifstream in(std::string(STANDARD_CHECK_DIR) + "/" + name);
    EXPECT_TRUE(in) << name;
    Csv rows;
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

const VariablesTable& table(VariablesEdition edition, VariablesSigma sigma, VariablesForm form,
                            VariablesInspection inspection) {
    const VariablesTable* t = variables_table(edition, sigma, form, inspection);
    if (t == nullptr) throw std::runtime_error("no such table");
    return *t;
}

constexpr auto MIL414 = VariablesEdition::mil_std_414;
constexpr auto Z19 = VariablesEdition::z1_9;
constexpr auto UNKNOWN = VariablesSigma::unknown;
constexpr auto KNOWN = VariablesSigma::known;
constexpr auto NORMAL = VariablesInspection::normal;
constexpr auto TIGHTENED = VariablesInspection::tightened;
constexpr auto REDUCED = VariablesInspection::reduced;

const VariablesTable& b1() {
    return table(MIL414, UNKNOWN, VariablesForm::k, NORMAL);
}
const VariablesTable& b2() {
    return table(MIL414, UNKNOWN, VariablesForm::k, REDUCED);
}
const VariablesTable& b3() {
    return table(MIL414, UNKNOWN, VariablesForm::m, NORMAL);
}
const VariablesTable& b4() {
    return table(MIL414, UNKNOWN, VariablesForm::m, REDUCED);
}
const VariablesTable& d_known() {
    return table(Z19, KNOWN, VariablesForm::m, NORMAL);
}
const VariablesTable& d_known_reduced() {
    return table(Z19, KNOWN, VariablesForm::m, REDUCED);
}

// A cell as the check files write it: its value, "down" or "none".
std::string as_text(const VariablesCell& cell) {
    if (cell.kind == VariablesCell::Kind::down) return "down";
    if (cell.kind == VariablesCell::Kind::none) return "none";
    std::ostringstream s;
    s << cell.value;
    return s.str();
}

bool same_number(const std::string& a, double b) {
    return std::fabs(std::stod(a) - b) < 1e-9;
}

// The value cell reached from a letter's cell by the arrows.
const VariablesCell& reached(const VariablesTable& t, std::size_t row, std::size_t column) {
    while (t.rows[row].cells[column].kind == VariablesCell::Kind::down)
        ++row;
    return t.rows[row].cells[column];
}

std::size_t row_of_size(const VariablesTable& t, std::int64_t n) {
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        if (t.rows[r].sample_size == n) return r;
    return t.rows.size();
}

std::size_t column_of(const std::vector<std::string>& labels, const std::string& aql) {
    for (std::size_t c = 0; c < labels.size(); ++c)
        if (labels[c] != "-" && std::fabs(std::stod(labels[c]) - std::stod(aql)) < 1e-9) return c;
    return labels.size();
}

// The estimate of Table B-5 at Q = k, in percent (sigma unknown).
double m_of_k(double k, std::int64_t n) {
    const double nn = static_cast<double>(n);
    const double x = std::max(0.0, 0.5 - 0.5 * k * std::sqrt(nn) / (nn - 1.0));
    return 100.0 * boost::math::ibeta(nn / 2.0 - 1.0, nn / 2.0 - 1.0, x);
}

TEST(VariablesTables, ShapesOfTheTables) {
    const std::string letters = "BCDEFGHIJKLMNOPQ";
    struct Shape {
        const VariablesTable* t;
        std::size_t columns;
        bool tightened;
        std::string letters;
    } shapes[] = {{&b1(), 14, true, letters},
                  {&b3(), 14, true, letters},
                  {&b2(), 13, false, letters},
                  {&b4(), 13, false, letters},
                  {&d_known(), 12, true, "BCDEFGHIJKLMNP"},
                  {&d_known_reduced(), 11, false, "BCDEFGHIJKLMNP"}};
    for (const Shape& s : shapes) {
        EXPECT_EQ(s.t->aqls.size(), s.columns);
        EXPECT_EQ(s.t->tightened_aqls.size(), s.tightened ? s.columns : 0u);
        std::string seen;
        for (const VariablesRow& row : s.t->rows) {
            seen += row.letter;
            EXPECT_EQ(row.cells.size(), s.columns) << row.letter;
        }
        EXPECT_EQ(seen, s.letters);
    }
    // Form 1 and Form 2 of MIL-STD-414 share columns, sample sizes and arrows.
    for (const auto& [k, m] : {std::pair{&b1(), &b3()}, std::pair{&b2(), &b4()}}) {
        EXPECT_EQ(k->aqls, m->aqls);
        EXPECT_EQ(k->tightened_aqls, m->tightened_aqls);
        for (std::size_t r = 0; r < k->rows.size(); ++r) {
            EXPECT_EQ(k->rows[r].sample_size, m->rows[r].sample_size);
            for (std::size_t c = 0; c < k->aqls.size(); ++c)
                EXPECT_EQ(k->rows[r].cells[c].kind == VariablesCell::Kind::down,
                          m->rows[r].cells[c].kind == VariablesCell::Kind::down)
                    << k->rows[r].letter << " " << k->aqls[c];
        }
    }
    // The tightened AQL of a column is the normal AQL of the next.
    for (const VariablesTable* t : {&b1(), &d_known()})
        for (std::size_t c = 0; c + 1 < t->aqls.size(); ++c)
            EXPECT_EQ(t->tightened_aqls[c], t->aqls[c + 1]);
}

TEST(VariablesTables, ArrowsLeadToPlansInEveryColumn) {
    for (const VariablesTable* t : {&b1(), &b2(), &b3(), &b4(), &d_known(), &d_known_reduced()})
        for (std::size_t r = 0; r < t->rows.size(); ++r)
            for (std::size_t c = 0; c < t->aqls.size(); ++c) {
                std::size_t to = r;
                while (to < t->rows.size() && t->rows[to].cells[c].kind == VariablesCell::Kind::down)
                    ++to;
                ASSERT_LT(to, t->rows.size()) << t->rows[r].letter << " " << t->aqls[c];
                EXPECT_EQ(t->rows[to].cells[c].kind, VariablesCell::Kind::value);
            }
}

// Table A-2 of both editions against each transcription: every cell.
TEST(VariablesTables, CodeLettersAgreeWithEveryTranscription) {
    const std::pair<VariablesEdition, std::vector<std::string>> sources[] = {
        {MIL414, {"mil414_a2__planesmuestra.csv", "mil414_a2__nawi.csv", "mil414_a2__ts_module.csv"}},
        {Z19, {"z19_a2__studylib_es.csv", "z19_a2__aqlschemes.csv"}}};
    for (const auto& [edition, files] : sources) {
        const VariablesCodeLetters& mine = variables_code_letters(edition);
        for (const std::string& file : files) {
            const Csv rows = read_csv(file);
            ASSERT_EQ(rows.size(), mine.ranges.size()) << file;
            int cells = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const VariablesLotRange& range = mine.ranges[i];
                EXPECT_EQ(std::stoll(rows[i][0]), range.from) << file;
                EXPECT_EQ(rows[i][1] == "inf" ? 0 : std::stoll(rows[i][1]), range.to) << file;
                for (std::size_t level = 0; level < mine.levels.size(); ++level, ++cells) {
                    EXPECT_EQ(rows[i][2 + level], std::string(1, range.letters[level]))
                        << file << " lot from " << range.from << " level " << mine.levels[level];
                    // The look-up at both ends of the range.
                    EXPECT_EQ(variables_code_letter(edition, range.from, level), range.letters[level]);
                    if (range.to != 0) {
                        EXPECT_EQ(variables_code_letter(edition, range.to, level), range.letters[level]);
                    }
                }
            }
            EXPECT_EQ(cells, edition == MIL414 ? 85 : 80) << file;
        }
    }
    EXPECT_FALSE(variables_code_letter(MIL414, 2, 3));  // MIL-STD-414 starts at 3
    EXPECT_EQ(variables_code_letter(Z19, 2, 3), 'B');
}

// A wide transcription (letter, n, a cell per AQL column): every cell equal,
// except those listed, which must differ. A transcription that leaves the
// arrows' cells empty writes "empty" there.
void compare_wide(const VariablesTable& t, const std::string& file,
                  const std::map<std::string, std::string>& known) {
    const Csv rows = read_csv(file);
    ASSERT_EQ(rows.size(), t.rows.size()) << file;
    std::set<std::string> differing;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const VariablesRow& mine = t.rows[r];
        ASSERT_EQ(rows[r].size(), 2 + t.aqls.size()) << file;
        EXPECT_EQ(rows[r][0], std::string(1, mine.letter)) << file;
        EXPECT_EQ(std::stoll(rows[r][1]), mine.sample_size) << file << " " << mine.letter;
        for (std::size_t c = 0; c < t.aqls.size(); ++c) {
            const std::string& theirs = rows[r][2 + c];
            const VariablesCell& cell = mine.cells[c];
            const bool same = cell.kind == VariablesCell::Kind::value
                                  ? theirs != "down" && theirs != "empty" && same_number(theirs, cell.value)
                                  : theirs == as_text(cell) || (theirs == "empty" && as_text(cell) == "down");
            const std::string where = std::string(1, mine.letter) + " " + t.aqls[c];
            if (!same) differing.insert(where);
            if (!same && known.count(where) == 0)
                ADD_FAILURE() << file << " " << where << ": theirs " << theirs << ", ours " << as_text(cell);
            if (known.count(where) != 0) {
                EXPECT_EQ(theirs, known.at(where)) << file << " " << where;
            }
        }
    }
    for (const auto& [where, value] : known)
        EXPECT_TRUE(differing.count(where)) << file << " " << where << " is listed but agrees";
}

TEST(VariablesTables, TableB1AgreesWithTheTypedModule) {
    compare_wide(b1(), "mil414_b1_k__ts_module.csv", {});
}

// Planesmuestra stores each arrow cell as the k it leads to, with the code
// letter's own n; normal and tightened (the tightened AQL of its column).
TEST(VariablesTables, TableB1AgreesWithPlanesmuestraWhereverTheArrowsLead) {
    int compared = 0;
    for (const std::vector<std::string>& row : read_csv("mil414_b1_k__planesmuestra.csv")) {
        const VariablesTable& t = b1();
        const VariablesRow* mine = t.row(row[1][0]);
        ASSERT_NE(mine, nullptr) << row[1];
        EXPECT_EQ(std::stoll(row[2]), mine->sample_size) << row[1];
        const std::size_t c = column_of(row[0] == "tightened" ? t.tightened_aqls : t.aqls, row[3]);
        ASSERT_LT(c, t.aqls.size()) << row[0] << " " << row[3];
        const std::size_t r = static_cast<std::size_t>(mine - t.rows.data());
        EXPECT_TRUE(same_number(row[4], reached(t, r, c).value)) << row[0] << " " << row[1] << " " << row[3];
        ++compared;
    }
    EXPECT_EQ(compared, 224 + 208);
}

TEST(VariablesTables, TableB1AgreesWithTheCalculatorModule) {
    int compared = 0;
    for (const std::vector<std::string>& row : read_csv("mil414_b1_k_normal__z19calc_py.csv")) {
        const VariablesRow* mine = b1().row(row[0][0]);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(std::stoll(row[1]), mine->sample_size);
        const std::size_t c = column_of(b1().aqls, row[2]);
        ASSERT_LT(c, b1().aqls.size());
        EXPECT_EQ(mine->cells[c].kind, VariablesCell::Kind::value) << row[0] << " " << row[2];
        EXPECT_TRUE(same_number(row[3], mine->cells[c].value)) << row[0] << " " << row[2];
        ++compared;
    }
    EXPECT_EQ(compared, 59);
}

// ANSI/ASQ Z1.9 prints the same k for the same n: its Table B-1 as one
// course page gives it, row by row of equal n (Z1.9's column T is the
// tightened 0.10, MIL-STD-414's normal 0.065 column), arrows included.
TEST(VariablesTables, TableB1AgreesWithZ19RowsOfEqualSampleSize) {
    int compared = 0;
    for (const std::vector<std::string>& row : read_csv("z19_b1_k__ulisboa.csv")) {
        const std::size_t r = row_of_size(b1(), std::stoll(row[1]));
        ASSERT_LT(r, b1().rows.size()) << row[0];
        const std::size_t c = row[2] == "T" ? column_of(b1().aqls, "0.065") : column_of(b1().aqls, row[2]);
        ASSERT_LT(c, b1().aqls.size()) << row[2];
        const VariablesCell& cell = b1().rows[r].cells[c];
        if (row[4] == "arrow") {
            EXPECT_EQ(cell.kind, VariablesCell::Kind::down) << row[0] << " " << row[2];
        } else {
            EXPECT_EQ(cell.kind, VariablesCell::Kind::value) << row[0] << " " << row[2];
            EXPECT_TRUE(same_number(row[5], cell.value)) << row[0] << " " << row[2];
        }
        ++compared;
    }
    EXPECT_EQ(compared, 132);
}

TEST(VariablesTables, TableB3AgreesWithTheTypedModule) {
    compare_wide(b3(), "mil414_b3_m__ts_module.csv", {});
}

// NAWI KUYCHI's copy of Table B-3 differs in 14 cells: one left empty, two
// typing slips and the 0.065 column of G-Q filled with the 0.04 column's
// values. Each of its values there fails the check against Table B-1 below;
// the program's values pass it.
TEST(VariablesTables, TableB3AgreesWithNawiKuychiButInItsFourteenSlips) {
    const std::map<std::string, std::string> slips = {
        {"D 0.65", "empty"},  {"D 1.00", "1.33"},   {"N 0.04", "1.147"},  {"G 0.065", "0.099"},
        {"H 0.065", "0.135"}, {"I 0.065", "0.156"}, {"J 0.065", "0.179"}, {"K 0.065", "0.17"},
        {"L 0.065", "0.179"}, {"M 0.065", "0.163"}, {"N 0.065", "0.147"}, {"O 0.065", "0.145"},
        {"P 0.065", "0.134"}, {"Q 0.065", "0.135"}};
    compare_wide(b3(), "mil414_b3_m__nawi.csv", slips);
    for (const auto& [where, value] : slips) {
        if (value == "empty") continue;
        const VariablesRow* row = b3().row(where[0]);
        const std::size_t c = column_of(b3().aqls, where.substr(2));
        const VariablesCell& k = b1().rows[static_cast<std::size_t>(row - b3().rows.data())].cells[c];
        const double m_low = m_of_k(k.value + 0.005, row->sample_size);
        const double m_high = m_of_k(k.value - 0.005, row->sample_size);
        const double theirs = std::stod(value);
        EXPECT_TRUE(theirs < m_low - 0.006 || theirs > m_high + 0.006) << where;
    }
}

// Form 2 prints the estimate at Form 1's k (computed from the unrounded k):
// every M lies within the estimates at k plus and minus half a unit of its
// last printed digit, and a little more for the rounding of M itself.
TEST(VariablesTables, EveryMIsTheEstimateAtTheSameCellsK) {
    int compared = 0;
    for (const auto& [k_table, m_table] : {std::pair{&b1(), &b3()}, std::pair{&b2(), &b4()}})
        for (std::size_t r = 0; r < k_table->rows.size(); ++r)
            for (std::size_t c = 0; c < k_table->aqls.size(); ++c) {
                const VariablesCell& k = k_table->rows[r].cells[c];
                const VariablesCell& m = m_table->rows[r].cells[c];
                if (k.kind != VariablesCell::Kind::value) continue;
                const std::int64_t n = k_table->rows[r].sample_size;
                const double half_unit = k.value >= 1.0 ? 0.005 : 0.0005;
                const double low = m_of_k(k.value + half_unit, n);
                const double high = m_of_k(k.value - half_unit, n);
                const double m_half_unit = m.value >= 1.0 ? 0.005 : 0.0005;
                EXPECT_GE(m.value, low - m_half_unit) << k_table->rows[r].letter << " " << k_table->aqls[c];
                EXPECT_LE(m.value, high + m_half_unit) << k_table->rows[r].letter << " " << k_table->aqls[c];
                ++compared;
            }
    EXPECT_EQ(compared, 195 + 158);
}

// Tables B-2 and B-4 rest on one transcription: each of their cells, arrows
// included, is the normal table's cell of the letter with the same sample
// size one AQL column on, which ties them to the two transcriptions of
// Tables B-1 and B-3.
TEST(VariablesTables, ReducedTablesAreTheNormalOnesOneColumnOn) {
    for (const auto& [reduced, normal] : {std::pair{&b2(), &b1()}, std::pair{&b4(), &b3()}})
        for (const VariablesRow& row : reduced->rows) {
            const std::size_t twin = row_of_size(*normal, row.sample_size);
            ASSERT_LT(twin, normal->rows.size()) << row.letter;
            EXPECT_EQ(reduced->aqls, std::vector<std::string>(normal->aqls.begin(), normal->aqls.end() - 1));
            for (std::size_t c = 0; c < reduced->aqls.size(); ++c)
                EXPECT_EQ(as_text(row.cells[c]), as_text(normal->rows[twin].cells[c + 1]))
                    << row.letter << " " << reduced->aqls[c];
        }
}

// Z1.9's reduced plans for variability known: each row, in its columns 0.10
// to 6.50, a row of the normal table one AQL column on (the normal table
// ends at 10), but row M, whose plans are its own.
TEST(VariablesTables, Z19ReducedKnownRowsAreNormalRowsOneColumnOnButM) {
    const VariablesTable& normal = d_known();
    for (const VariablesRow& row : d_known_reduced().rows) {
        bool found = false;
        for (const VariablesRow& candidate : normal.rows) {
            bool all = true;
            for (std::size_t c = 0; c + 1 < row.cells.size(); ++c) {
                const VariablesCell& a = row.cells[c];
                const VariablesCell& b =
                    candidate.cells[c + 2];  // normal's first column is tightened 0.10 alone
                all = all && a.n == b.n && std::fabs(a.value - b.value) < 1e-9;
            }
            found = found || all;
        }
        EXPECT_EQ(found, row.letter != 'M') << row.letter;
    }
}

double pa_unknown(std::int64_t n, double k, double p) {
    const double nn = static_cast<double>(n);
    const double zp = -boost::math::quantile(boost::math::normal(), p);
    const boost::math::non_central_t t(nn - 1.0, zp * std::sqrt(nn));
    return boost::math::cdf(boost::math::complement(t, k * std::sqrt(nn)));
}

double pa_known(std::int64_t n, double m_percent, double p) {
    const double nn = static_cast<double>(n);
    const boost::math::normal z;
    // The sigma-known estimate at Q = k is 1 - Phi(k sqrt(n/(n - 1))).
    const double k = -boost::math::quantile(z, m_percent / 100.0) * std::sqrt((nn - 1.0) / nn);
    const double zp = -boost::math::quantile(z, p);
    return boost::math::cdf(z, std::sqrt(nn) * (zp - k));
}

// The standard's plans accept a lot at the AQL of their column with
// probability 0.89 (the smallest samples) to 0.99 (the largest); the plans
// for variability known, which rest on one transcription, do the same and
// stay close to the MIL-STD-414 plan of the same sample-size row (Z1.9's
// letters B-I, J-P stand where MIL-STD-414's B-I, K and M-Q do).
TEST(VariablesTables, NormalPlansAcceptAtTheirAqlAsTheStandardIntends) {
    for (std::size_t r = 0; r < b1().rows.size(); ++r)
        for (std::size_t c = 0; c < b1().aqls.size(); ++c) {
            std::size_t to = r;
            while (b1().rows[to].cells[c].kind == VariablesCell::Kind::down)
                ++to;
            const double pa = pa_unknown(b1().rows[to].sample_size, b1().rows[to].cells[c].value,
                                         std::stod(b1().aqls[c]) / 100.0);
            EXPECT_GT(pa, 0.885) << b1().rows[r].letter << " " << b1().aqls[c];
            EXPECT_LT(pa, 0.995) << b1().rows[r].letter << " " << b1().aqls[c];
        }
    const std::string twins = "BCDEFGHIKMNOPQ";  // Z1.9 B..P row by row
    double largest_difference = 0.0;
    for (std::size_t r = 0; r < d_known().rows.size(); ++r)
        for (std::size_t c = 1; c < d_known().aqls.size(); ++c) {
            const VariablesCell& cell = d_known().rows[r].cells[c];
            const double aql = std::stod(d_known().aqls[c]) / 100.0;
            const double pa = pa_known(cell.n, cell.value, aql);
            EXPECT_GT(pa, 0.87) << d_known().rows[r].letter << " " << d_known().aqls[c];
            EXPECT_LT(pa, 0.995) << d_known().rows[r].letter << " " << d_known().aqls[c];
            const VariablesRow* twin = b1().row(twins[r]);
            const std::size_t column = column_of(b1().aqls, d_known().aqls[c]);
            std::size_t to = static_cast<std::size_t>(twin - b1().rows.data());
            while (b1().rows[to].cells[column].kind == VariablesCell::Kind::down)
                ++to;
            for (const double times : {0.5, 1.0, 2.0, 4.0, 8.0}) {
                const double p = std::min(0.9, times * aql);
                const double difference =
                    std::fabs(pa_known(cell.n, cell.value, p) -
                              pa_unknown(b1().rows[to].sample_size, b1().rows[to].cells[column].value, p));
                largest_difference = std::max(largest_difference, difference);
                EXPECT_LT(difference, 0.08)
                    << d_known().rows[r].letter << " " << d_known().aqls[c] << " p " << p;
            }
        }
    EXPECT_GT(largest_difference, 0.0);
}

// Z1.9's tables for variability known rest on AQLSchemes alone; the program's
// copy is that transcription but for one cell changed by judgment (see the
// data file): E/0.65 of normal inspection, n 3 where AQLSchemes has 4.
TEST(VariablesTables, Z19KnownTablesAreAqlSchemesButOneCell) {
    int compared = 0;
    std::set<std::string> differing;
    for (const std::vector<std::string>& row : read_csv("z19_d_known__aqlschemes.csv")) {
        const bool reduced = row[0] == "reduced";
        const VariablesTable& t = reduced ? d_known_reduced() : d_known();
        const VariablesRow* mine = t.row(row[1][0]);
        ASSERT_NE(mine, nullptr) << row[1];
        std::size_t c = t.aqls.size();
        for (std::size_t i = 0; i < t.aqls.size(); ++i)
            if (t.aqls[i] == row[2] ||
                (row[2] != "-" && t.aqls[i] != "-" && std::stod(t.aqls[i]) == std::stod(row[2])))
                c = i;
        ASSERT_LT(c, t.aqls.size()) << row[2];
        if (!reduced) {
            const std::string& tightened = t.tightened_aqls[c];
            EXPECT_TRUE(tightened == row[3] ||
                        (tightened != "-" && row[3] != "-" && std::stod(tightened) == std::stod(row[3])))
                << row[1] << " " << row[2];
        }
        const VariablesCell& cell = mine->cells[c];
        const bool same = cell.n == std::stoll(row[4]) && same_number(row[5], cell.value);
        if (!same) differing.insert(row[0] + " " + row[1] + " " + row[2]);
        ++compared;
    }
    EXPECT_EQ(compared, 14 * 12 + 14 * 11);
    EXPECT_EQ(differing, std::set<std::string>{"normal_tightened E 0.65"});
}

}  // namespace
