// standard --scheme-oc through the command line, as a user runs it: the
// document's shape and its sums, the levels, the single plan of the same risk
// points, the picture, and what is refused.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/companion_run.hpp"

namespace {

using varnoke::testing::run_companion;

varnoke::testing::CompanionOutcome standard(std::vector<std::string> args) {
    args.insert(args.begin(), "standard");
    return run_companion(args);
}

double single_pa(int n, int ac, double percent) {
    return boost::math::cdf(boost::math::binomial_distribution<double>(n, percent / 100.0), ac);
}

TEST(SchemeOcCommand, DocumentHasTheSchemeAtEachQuality) {
    const auto r =
        standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at", "0,0.5,1,2,4", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["code_letter"], "K");
    EXPECT_EQ(doc["model"], "binomial");
    EXPECT_EQ(doc["normal"]["stages"][0]["ac"], 3);
    EXPECT_EQ(doc["tightened"]["stages"][0]["ac"], 2);
    EXPECT_EQ(doc["rules"]["discontinue_after"], 10);
    EXPECT_NE(doc["reduced"].get<std::string>().find("Table VIII"), std::string::npos);
    const auto& points = doc["scheme"]["points"];
    ASSERT_EQ(points.size(), 5u);
    for (const auto& p : points) {
        SCOPED_TRACE(p.dump());
        const double percent = p["percent"];
        EXPECT_NEAR(p["normal"].get<double>() + p["tightened"].get<double>(), 1.0, 1e-14);
        EXPECT_NEAR(p["pa"].get<double>() + p["pr"].get<double>(), 1.0, 1e-14);
        EXPECT_NEAR(p["pa_normal"].get<double>(), single_pa(125, 3, percent), 1e-14);
        EXPECT_NEAR(p["pa_tightened"].get<double>(), single_pa(125, 2, percent), 1e-14);
        // The long-run Pa mixes the two plans' by the fractions of lots.
        EXPECT_NEAR(p["pa"].get<double>(),
                    p["normal"].get<double>() * p["pa_normal"].get<double>() +
                        p["tightened"].get<double>() * p["pa_tightened"].get<double>(),
                    1e-14);
        EXPECT_DOUBLE_EQ(p["asn"].get<double>(), 125.0);  // both plans take 125
    }
    // Nothing nonconforming: never discontinued (null), every lot on normal.
    EXPECT_TRUE(points[0]["lots_until_discontinued"].is_null());
    EXPECT_EQ(points[0]["normal"], 1.0);
    EXPECT_GT(points[1]["lots_until_discontinued"].get<double>(),
              points[4]["lots_until_discontinued"].get<double>());
    const auto& levels = doc["scheme"]["levels"];
    EXPECT_LT(levels["aql"].get<double>(), levels["iql"].get<double>());
    EXPECT_LT(levels["iql"].get<double>(), levels["uql"].get<double>());
    // The single plan of the scheme's two risk points meets both.
    const auto& single = doc["equivalent_single_plan"];
    const int n = single["n"], ac = single["ac"];
    EXPECT_GE(single_pa(n, ac, levels["aql"]), 0.95);
    EXPECT_LE(single_pa(n, ac, levels["uql"]), 0.05);
    EXPECT_DOUBLE_EQ(single["scheme_asn_at_aql"].get<double>(), 125.0);
}

// The scheme with reduced inspection in the document: the same shape as the
// scheme's, its sums, its Pa mixing the three plans' by the fractions of
// lots, the reduced plan's Pa (every lot it accepts) against Boost.Math, all
// lots on reduced inspection at 0 %, and Pa at its levels.
TEST(SchemeOcCommand, DocumentHasTheSchemeWithReducedInspection) {
    // Code letter K at AQL 1.0: normal 125/3, tightened 125/2, reduced 50 with Ac 1, Re 4.
    const auto r =
        standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at", "0,0.5,1,2,4", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    const auto& with = doc["scheme_with_reduced"];
    EXPECT_EQ(with["reduced_plan"]["inspection"], "reduced");
    EXPECT_EQ(with["reduced_plan"]["printed_stages"][0]["re"], 4);
    EXPECT_EQ(with["accepted_to_reduce"], 10);
    EXPECT_NE(with["rule"].get<std::string>().find("Z1.4-1993 (8.5)"), std::string::npos);
    const auto& points = with["points"];
    const auto& scheme = doc["scheme"]["points"];
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        SCOPED_TRACE(p.dump());
        const double percent = p["percent"];
        EXPECT_EQ(percent, scheme[i]["percent"].get<double>());
        EXPECT_NEAR(p["normal"].get<double>() + p["tightened"].get<double>() + p["reduced"].get<double>(),
                    1.0, 1e-14);
        EXPECT_NEAR(p["pa"].get<double>() + p["pr"].get<double>(), 1.0, 1e-14);
        // Accepted on reduced inspection: a count of at most Re - 1 = 3.
        EXPECT_NEAR(p["pa_reduced"].get<double>(), single_pa(50, 3, percent), 1e-14);
        EXPECT_NEAR(p["pa"].get<double>(),
                    p["normal"].get<double>() * single_pa(125, 3, percent) +
                        p["tightened"].get<double>() * single_pa(125, 2, percent) +
                        p["reduced"].get<double>() * p["pa_reduced"].get<double>(),
                    1e-14);
        EXPECT_NEAR(p["asn"].get<double>(), 125.0 - 75.0 * p["reduced"].get<double>(), 1e-11);
    }
    EXPECT_EQ(points[0]["reduced"], 1.0);
    EXPECT_EQ(points[0]["asn"], 50.0);
    // Reduced inspection accepts more lots than normal inspection at a good quality.
    EXPECT_GT(points[1]["pa"].get<double>(), scheme[1]["pa"].get<double>());
    const auto& levels = with["levels"];
    const auto at_levels =
        standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--json", "--at",
                  levels["aql"].dump() + "," + levels["iql"].dump() + "," + levels["uql"].dump()});
    ASSERT_EQ(at_levels.status, 0) << at_levels.err;
    const nlohmann::json at_doc = nlohmann::json::parse(at_levels.out);
    const auto& at = at_doc["scheme_with_reduced"]["points"];
    const double targets[] = {0.95, 0.5, 0.05};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(at[k]["pa"].get<double>(), targets[k], 1e-9) << k;
}

TEST(SchemeOcCommand, TextNamesTheRulesTheLevelsAndWhatTheSchemeSaves) {
    const auto r = standard({"--lot", "400", "--aql", "6.5", "--stages", "multiple", "--scheme-oc"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"The switching scheme of normal and tightened inspection, multiple sampling:",
          "  normal     13/0/4+13/1/6+13/3/8+13/5/10+13/7/11+13/10/12+13/13/14",
          "  tightened  13/#/4+13/1/5+13/2/6+13/3/7+13/5/8+13/7/9+13/9/10",
          "Reduced inspection is not in this chain: by the letter of the rules its entry needs the limit\n"
          "numbers of Table VIII, which are not in the tables; the scheme with reduced inspection below "
          "drops\n"
          "them.",
          "The switching scheme with reduced inspection, the limit numbers dropped:",
          "  reduced    5/#/4+5/0/5+5/1/6+5/2/7+5/3/7+5/4/7+5/6/7; printed Re 10: counts 7 to 9 at the last "
          "stage accepted, "
          "normal inspection reinstated",
          "ANSI/ASQC Z1.4-1993 (8.5)", "  AQL of the scheme with reduced inspection",
          "  UQL of the scheme with reduced inspection", "  AQL of the scheme", "  IQL of the scheme",
          "  UQL of the scheme", "  AQL of the table", "The single plan with the scheme's two risk points"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The grid and the level rows in order of their percents.
    std::istringstream in(r.out.substr(r.out.find("Pa scheme")));
    std::string row;
    std::getline(in, row);
    double previous = -1;
    int rows = 0;
    while (std::getline(in, row) && !row.empty()) {
        const double percent = std::stod(row);
        EXPECT_GE(percent, previous) << row;
        previous = percent;
        ++rows;
    }
    EXPECT_GT(rows, 10);
}

TEST(SchemeOcCommand, PictureHasTheSchemeAndItsTwoPlans) {
    const std::string file = ::testing::TempDir() + "scheme_oc_test.svg";
    const auto r = standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--svg", file});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(file);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    std::size_t curves = 0;
    for (std::size_t at = text.find("<polyline"); at != std::string::npos;
         at = text.find("<polyline", at + 1))
        ++curves;
    EXPECT_EQ(curves, 4u);
    for (const char* part :
         {"Operating characteristic of the switching scheme", "Scheme (switching rules)", "Normal plan",
          "Tightened plan", "n=125, ac=3", "n=125, ac=2", "Scheme with reduced inspection"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n");
    std::remove(file.c_str());
}

// The CSV of the scheme's table: one row a quality, the columns in the
// order of the header; the plans' Pa against Boost.Math, the chain's figures
// as the document gives them, no end to the lots at 0 % an empty field.
TEST(SchemeOcCommand, CsvHasTheTableOfTheDocument) {
    const std::vector<std::string> base{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at", "0,1,2.5"};
    std::vector<std::string> csv_args = base, json_args = base;
    csv_args.push_back("--csv");
    json_args.push_back("--json");
    const auto csv = standard(csv_args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto json = standard(json_args);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json points = nlohmann::json::parse(json.out)["scheme"]["points"];
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(
        line,
        "percent_nonconforming,pa_scheme,pa_normal,pa_tightened,on_normal,on_tightened,asn,lots_to_stop,"
        "level,pa_scheme_with_reduced,pa_reduced,with_reduced_on_normal,with_reduced_on_tightened,"
        "with_reduced_on_reduced,with_reduced_asn");
    const nlohmann::json with_reduced = nlohmann::json::parse(json.out)["scheme_with_reduced"]["points"];
    std::size_t row = 0;
    for (; std::getline(lines, line); ++row) {
        SCOPED_TRACE(line);
        ASSERT_LT(row, points.size());
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        if (line.back() == ',') cells.push_back("");
        ASSERT_EQ(cells.size(), 15u);
        const nlohmann::json& p = points[row];
        const double percent = std::stod(cells[0]);
        EXPECT_EQ(percent, p["percent"].get<double>());
        EXPECT_NEAR(std::stod(cells[2]), single_pa(125, 3, percent), 1e-11);
        EXPECT_NEAR(std::stod(cells[3]), single_pa(125, 2, percent), 1e-11);
        const char* keys[] = {"pa", "pa_normal", "pa_tightened", "normal", "tightened", "asn"};
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(std::stod(cells[k + 1]), p[keys[k]].get<double>(),
                        1e-11 * std::max(1.0, p[keys[k]].get<double>()))
                << keys[k];
        if (p["lots_until_discontinued"].is_null())
            EXPECT_EQ(cells[7], "");
        else
            EXPECT_NEAR(std::stod(cells[7]), p["lots_until_discontinued"].get<double>(),
                        1e-11 * p["lots_until_discontinued"].get<double>());
        EXPECT_EQ(cells[8], "");  // qualities given: no level rows
        // The scheme with reduced inspection at the same quality.
        const nlohmann::json& w = with_reduced[row];
        EXPECT_EQ(w["percent"].get<double>(), percent);
        const char* reduced_keys[] = {"pa", "pa_reduced", "normal", "tightened", "reduced", "asn"};
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(std::stod(cells[k + 9]), w[reduced_keys[k]].get<double>(),
                        1e-11 * std::max(1.0, w[reduced_keys[k]].get<double>()))
                << reduced_keys[k];
    }
    EXPECT_EQ(row, points.size());
    // On the grid the level rows are named as the text names them.
    const auto grid = standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--csv"});
    ASSERT_EQ(grid.status, 0) << grid.err;
    for (const char* level :
         {",AQL of the table,", ",AQL of the scheme,", ",IQL of the scheme,", ",UQL of the scheme,"})
        EXPECT_NE(grid.out.find(level), std::string::npos) << level;
    // Only with the scheme OC, and not with --json.
    const auto alone = standard({"--lot", "2000", "--aql", "1.0", "--csv"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--csv: only with the scheme's OC"), std::string::npos) << alone.err;
    EXPECT_EQ(standard({"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--csv", "--json"}).status, 2);
}

TEST(SchemeOcCommand, BadUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--lot", "2000", "--aql", "1.2", "--scheme-oc"},
         "--aql 1.2: one of the preferred AQLs 0.010, 0.015"},
        {{"--lot", "2000", "--aql", "1.0", "--level", "IV", "--scheme-oc"}, "S-1, S-2, S-3, S-4, I, II, III"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--finite"}, "--finite: the scheme's OC"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--inspection", "normal"},
         "leave --inspection out"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--scheme"}, "not both"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--plan-only"}, "--plan-only"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at", "101"}, "from 0 to 100"},
        {{"--lot", "2000", "--aql", "25", "--scheme-oc", "--at", "-1"}, "at least 0"},
        {{"--lot", "2000", "--aql", "1.0", "--at", "1,2"}, "--at 1,2: only with the scheme's OC"},
        {{"--lot", "2000", "--aql", "1.0", "--svg", "x.svg"}, "--svg x.svg: only with the scheme's OC"},
        {{"--lot", "2000", "--aql", "1.0", "--scheme-oc", "--stages", "3"}, "1, 2 or 7"},
    };
    for (const Case& c : cases) {
        const auto r = standard(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
