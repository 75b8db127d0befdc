// The commands of the special plans on the command line, in process:
// sequential design|curve, chain (and chain design), skiplot, csp (and csp
// design) and curve --curtailed, their JSON fields as documented and
// their numbers against published values and computations made here
// (Boost.Math, Python's recomputation in special_plans.md); bad usage as
// one line and status 2.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/companion_run.hpp"

namespace varnoke::plan {
namespace {

using Outcome = varnoke::testing::CompanionOutcome;

Outcome run(std::vector<std::string> args) {
    return varnoke::testing::run_companion(std::move(args));
}

nlohmann::json json_of(std::vector<std::string> args) {
    args.push_back("--json");
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(SpecialCommands, BadUsageIsOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"skiplot", "20/1", "--f", "1.5", "--i", "2"}, "--f 1.5: the sampling fraction must lie in (0, 1]"},
        {{"skiplot", "20/1", "--f", "0", "--i", "2"}, "--f 0: the sampling fraction must lie in (0, 1]"},
        {{"skiplot", "20/1", "--f", "1/0", "--i", "2"}, "--f 1/0: the fraction's denominator is 0"},
        {{"skiplot", "20/1", "--f", "1/4", "--i", "0"}, "--i 0: the clearance number must be at least 1"},
        {{"skiplot", "20/1", "--i", "2"}, "--f: the sampling fraction --f F is required"},
        {{"skiplot", "20/1", "80/2", "--f", "1/2", "--i", "2"}, "plan"},
        {{"csp", "--i", "3", "--f", "-0.5"}, "--f -0.5: "},
        {{"csp", "--i", "3", "--f", "1.01"}, "--f 1.01: the sampling fraction must lie in (0, 1]"},
        {{"csp", "--i", "0", "--f", "1/2"}, "--i 0: the clearance number must be at least 1"},
        {{"csp", "--type", "3", "--i", "3", "--f", "1/2"},
         "--type 3: the type must be 1 (CSP-1) or 2 (CSP-2)"},
        {{"csp", "--i", "3", "--f", "1/2", "--k", "2"}, "--k 2: --k goes with --type 2"},
        {{"csp", "--type", "2", "--i", "3", "--f", "1/2", "--k", "0"},
         "--k 0: the window k must be at least 1"},
        {{"csp", "design", "--f", "1/2"}, "--aoql: the AOQL --aoql A (percent) is required"},
        {{"csp", "design", "--aoql", "2", "--f", "0"}, "--f 0: the sampling fraction must lie in (0, 1]"},
        {{"csp", "--i", "3", "design", "--aoql", "2"}, "--i before `design`"},
        {{"chain", "--n", "20", "--i", "0"}, "--i 0: the number of preceding samples must be at least 1"},
        {{"chain", "--n", "0", "--i", "3"}, "--n 0: the sample size must be at least 1"},
        {{"chain", "--i", "3"}, "--n: the sample size --n N is required"},
        {{"chain", "--n", "20", "--i", "3", "--lot", "10"},
         "--lot 10: the sample of 20 units is larger than the lot"},
        {{"chain", "--n", "20", "--i", "3", "--lot-size", "10"}, "--lot-size 10: the sample of 20 units"},
        {{"chain", "design", "--aql", "5", "--uql", "1"},
         "--aql 5: the producer's point must be below --uql 1"},
        {{"chain", "design", "--aql", "1", "--uql", "5", "--i", "0"}, "--i 0: "},
        {{"sequential", "design", "--aql", "6", "--uql", "1"},
         "--aql 6: the producer's point must be below --uql 1"},
        {{"sequential", "design", "--aql", "1", "--uql", "1"}, "--aql 1: the producer's point must be below"},
        {{"sequential", "curve", "--aql", "1", "--uql", "6", "--beta", "0.1", "--truncation", "1"},
         "--truncation 1: the truncation is below the first possible decision (n = 2)"},
        {{"sequential", "design", "--aql", "1", "--uql", "6", "--truncation", "0"}, "--truncation 0: "},
        {{"sequential", "curve", "--aql", "1", "--uql", "1.05"}, "--uql 1.05: the walk over (n, count)"},
        {{"sequential", "design", "--aql", "1", "--uql", "6", "--path", "0120"},
         "--path 0120: a path is a row of 0"},
        {{"sequential", "design", "--aql", "1", "--uql", "6", "--path", "01", "--path-at", "3"},
         "--path-at 3: --path and --path-at exclude each other"},
        {{"sequential", "design", "--aql", "1", "--uql", "6", "--seed", "4"},
         "--seed 4: --seed goes with --path-at"},
        {{"sequential", "--aql", "1", "--uql", "6"}, "subcommand is required"},
        {{"curve", "20/1", "--curtailed", "half"}, "--curtailed half: curtailed inspection is semi or full"},
        {{"curve", "20/1", "--curtailed", ""}, "--curtailed: the value is empty"},
    };
    for (const auto& c : cases) {
        std::string typed;
        for (const std::string& a : c.args)
            typed += " " + a;
        SCOPED_TRACE(typed);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("varnoke-plan: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Montgomery's example (sequential_plan_test.cpp), beta 0.10: the lines,
// the table by n and the default truncation, three times Wald's largest
// ASN, 71.295 (recomputed in Python on a grid of h: n0 = 214).
TEST(SequentialCommand, DesignDocumentHasTheLinesTheTableAndBothFigures) {
    const nlohmann::json j = json_of({"sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.10"});
    EXPECT_NEAR(j["h1"].get<double>(), 1.221149, 5e-7);
    EXPECT_NEAR(j["h2"].get<double>(), 1.567800, 5e-7);
    EXPECT_NEAR(j["s"].get<double>(), 0.0281110, 5e-8);
    EXPECT_EQ(j["truncation"], 214);
    EXPECT_EQ(j["truncation_given"], false);
    EXPECT_NEAR(j["wald_largest_asn"]["asn"].get<double>(), 71.29509, 1e-4);
    const nlohmann::json& table = j["table"];
    ASSERT_EQ(table.size(), 214u);
    EXPECT_EQ(table[0]["n"], 1);
    EXPECT_TRUE(table[0]["accept"].is_null());
    EXPECT_TRUE(table[0]["reject"].is_null());
    EXPECT_EQ(table[14]["reject"], 2);  // n = 15
    EXPECT_EQ(table[15]["reject"], 3);  // n = 16
    EXPECT_TRUE(table[42]["accept"].is_null());
    EXPECT_EQ(table[43]["accept"], 0);   // n = 44
    EXPECT_EQ(table[185]["accept"], 4);  // n = 186
    // At n0 the midpoint 0.028111 * 214 + (1.5678 - 1.221149) / 2 = 6.189 decides.
    EXPECT_EQ(table[213]["accept"], 6);
    EXPECT_EQ(table[213]["reject"], 7);
    EXPECT_EQ(j["truncation_rule"]["accept"], 6);
    EXPECT_NEAR(j["wald"]["pa_at_aql"].get<double>(), 0.95, 1e-13);
    EXPECT_NEAR(j["wald"]["pa_at_uql"].get<double>(), 0.10, 1e-13);
    EXPECT_NEAR(j["wald"]["asn_at_aql"].get<double>(), 59.73, 5e-3);
    EXPECT_NEAR(j["wald"]["asn_at_uql"].get<double>(), 40.42, 5e-3);
    // The exact truncated plan differs from Wald's, as the overshoot makes it.
    EXPECT_GT(j["pa_at_aql"].get<double>(), 0.95);
    EXPECT_GT(j["asn_at_aql"].get<double>(), j["wald"]["asn_at_aql"].get<double>());
    for (const char* field :
         {"model", "aql", "uql", "alpha", "beta", "levels", "first_acceptance", "first_rejection"})
        EXPECT_TRUE(j.contains(field)) << field;
    EXPECT_EQ(j["first_acceptance"], 44);
    EXPECT_EQ(j["first_rejection"], 2);
}

TEST(SequentialCommand, PathsMoreThanMAndTheTruncationGiven) {
    // One nonconforming item, fourteen conforming, then two more: r = 2 up
    // to n = 15 and 3 from n = 16, so the third at item 17 rejects.
    nlohmann::json j = json_of({"sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.10",
                                "--path", "10000000000000011", "--truncation", "100", "--more-than", "0"});
    EXPECT_EQ(j["truncation"], 100);
    EXPECT_EQ(j["path"]["decision"], "reject");
    EXPECT_EQ(j["path"]["n"], 17);
    EXPECT_EQ(j["path"]["count"], 3);
    EXPECT_EQ(j["more_than"]["at_aql"], 1.0);  // the first item is always inspected
    j = json_of({"sequential", "design", "--aql", "1", "--uql", "6", "--path-at", "2", "--seed", "7"});
    EXPECT_EQ(j["path"]["seed"], 7);
    EXPECT_NE(j["path"]["decision"], "undecided");  // a simulated path runs to its decision
    const std::string items = j["path"]["items"];
    EXPECT_EQ(items.size(), j["path"]["n"].get<std::size_t>());
    // The same seed, the same path.
    EXPECT_EQ(json_of({"sequential", "design", "--aql", "1", "--uql", "6", "--path-at", "2", "--seed",
                       "7"})["path"],
              j["path"]);
    const Outcome csv = run({"sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.1", "--csv"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 215);
    EXPECT_EQ(csv.out.rfind("n,accept,reject\n1,,\n2,,2\n", 0), 0u) << csv.out.substr(0, 40);
}

TEST(SequentialCommand, CurvePointsHaveBothFiguresAndTheTextSaysWhichIsWhich) {
    const nlohmann::json j = json_of({"sequential", "curve", "--aql", "1", "--uql", "6", "--beta", "0.10",
                                      "--at", "0,1,6,100", "--more-than", "100"});
    const nlohmann::json& points = j["points"];
    ASSERT_EQ(points.size(), 4u);
    for (const char* field : {"percent", "pa", "asn", "wald_pa", "wald_asn", "more_than"})
        EXPECT_TRUE(points[1].contains(field)) << field;
    EXPECT_EQ(points[0]["pa"], 1.0);
    EXPECT_EQ(points[0]["asn"], 44.0);  // accepted at the first acceptance
    EXPECT_NEAR(points[0]["wald_asn"].get<double>(), 43.44, 5e-3);
    EXPECT_EQ(points[3]["pa"], 0.0);
    EXPECT_EQ(points[3]["asn"], 2.0);
    EXPECT_NEAR(points[1]["wald_pa"].get<double>(), 0.95, 1e-13);
    EXPECT_NEAR(points[2]["wald_pa"].get<double>(), 0.10, 1e-13);
    const Outcome text = run({"sequential", "curve", "--aql", "1", "--uql", "6"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("exact for the truncated plan and by Wald's approximation"), std::string::npos);
    EXPECT_NE(text.out.find("   UQL\n"), std::string::npos);  // a level row in the grid
}

// The mistat package's test_chainPlanBinomial and test_chainPlanPoisson
// (= R's Dodge ChainBinomial(1000, 20, 3)), to the package's decimals.
TEST(ChainCommand, PublishedChainPlanThroughTheCommandLine) {
    const struct {
        const char* model;
        double oc[6], aoq[6], ati[6];
    } tables[] = {{nullptr,
                   {1, 0.37587, 0.12206, 0.03877, 0.01153, 0.00317},
                   {0, 0.01842, 0.01196, 0.00570, 0.00226, 0.00078},
                   {20, 631.6, 880.4, 962.0, 988.7, 996.9}},
                  {"--poisson",
                   {1, 0.3862, 0.13601, 0.04981, 0.01832, 0.00674},
                   {0, 0.01892, 0.01333, 0.00732, 0.00359, 0.00165},
                   {20, 621.5, 866.7, 951.2, 982.0, 993.4}}};
    for (const auto& t : tables) {
        std::vector<std::string> args{"chain",          "--n", "20", "--i", "3", "--lot-size", "1000", "--at",
                                      "0,5,10,15,20,25"};
        if (t.model) args.push_back(t.model);
        const nlohmann::json j = json_of(args);
        EXPECT_EQ(j["n"], 20);
        EXPECT_EQ(j["i"], 3);
        EXPECT_EQ(j["lot_size"], 1000);
        for (int k = 0; k < 6; ++k) {
            const nlohmann::json& p = j["points"][static_cast<std::size_t>(k)];
            EXPECT_NEAR(p["pa"].get<double>(), t.oc[k], 1.5e-5) << k;
            EXPECT_NEAR(p["aoq"].get<double>() / 100, t.aoq[k], 1.5e-5) << k;  // the JSON's AOQ is in percent
            EXPECT_NEAR(p["ati"].get<double>(), t.ati[k], 0.15) << k;
            EXPECT_LE(p["pa_c0"].get<double>(), p["pa"].get<double>());
            EXPECT_GE(p["pa_c1"].get<double>(), p["pa"].get<double>());
        }
    }
}

TEST(ChainCommand, DesignAndARequestNoChainMeets) {
    const nlohmann::json j = json_of({"chain", "design", "--aql", "0.2", "--uql", "5", "--beta", "0.1"});
    EXPECT_EQ(j["n"], 45);  // P(0) at 5 % below 0.10 from n = 45 (0.95^45 = 0.0994)
    EXPECT_EQ(j["i"], 3);
    EXPECT_GE(j["pa_at_aql"].get<double>(), 0.95);
    EXPECT_LE(j["pa_at_uql"].get<double>(), 0.10);
    const Outcome none = run({"chain", "design", "--aql", "1", "--uql", "1.2"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no chain plan meets both points"), std::string::npos) << none.err;
    const Outcome text = run({"chain", "--n", "20", "--i", "3", "--lot", "500"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("with the single plans 20/0 and 20/1 it lies between"), std::string::npos);
}

// Perry's SkSP-2 on n = 20, c = 1, recomputed apart (special_plans.md,
// SK1); the reference plan's Pa from Boost.Math.
TEST(SkipLotCommand, FiguresOfTheTableComputedApart) {
    const nlohmann::json j = json_of({"skiplot", "20", "1", "--f", "1/2", "--i", "2", "--at", "1,5,10,15"});
    const double pa[] = {0.9914, 0.8286, 0.4727, 0.2002};
    const double inspected[] = {0.5085, 0.6487, 0.8670, 0.9701};
    const double p[] = {0.01, 0.05, 0.10, 0.15};
    EXPECT_EQ(j["f"], 0.5);
    EXPECT_EQ(j["reference"]["label"], "n=20, ac=1");
    for (std::size_t k = 0; k < 4; ++k) {
        const nlohmann::json& point = j["points"][k];
        EXPECT_NEAR(point["pa"].get<double>(), pa[k], 5e-5);
        EXPECT_NEAR(point["fraction_inspected"].get<double>(), inspected[k], 5e-5);
        EXPECT_NEAR(point["reference_pa"].get<double>(),
                    boost::math::cdf(boost::math::binomial(20, p[k]), 1.0), 1e-15);
        EXPECT_NEAR(point["asn"].get<double>(), 20 * point["fraction_inspected"].get<double>(), 1e-12);
        EXPECT_FALSE(point.contains("aoq"));
    }
    const nlohmann::json rect =
        json_of({"skiplot", "50/1/4+50/4/5", "--f", "0.25", "--i", "4", "--lot-size", "2000"});
    EXPECT_EQ(rect["lot_size"], 2000);
    EXPECT_TRUE(rect["points"][3].contains("aoq"));
    EXPECT_TRUE(rect["points"][3].contains("ati"));
    EXPECT_GT(rect["levels"]["aql"].get<double>(), rect["reference"]["levels"]["aql"].get<double>());
}

// CSP-1 (38, 1/10) worked apart (special_plans.md, CS3) and its AOQL
// (CS1); the design against the forum's quoted i and the MIL-STD-1235
// grid computed apart (CS2).
TEST(CspCommand, PointsAoqlAndDesigns) {
    const nlohmann::json j = json_of({"csp", "--i", "38", "--f", "1/10", "--at", "0,1,2"});
    EXPECT_EQ(j["type"], 1);
    EXPECT_NEAR(j["aoql"]["percent"].get<double>(), 2.819, 5e-4);
    const nlohmann::json& at0 = j["points"][0];
    EXPECT_EQ(at0["afi"], 0.1);
    EXPECT_EQ(at0["aoq"], 0.0);
    EXPECT_TRUE(at0["v"].is_null());  // an endless sampling phase
    const nlohmann::json& at1 = j["points"][1];
    EXPECT_NEAR(at1["afi"].get<double>(), 0.14000, 5e-6);
    EXPECT_NEAR(at1["aoq"].get<double>(), 0.860, 5e-4);  // percent
    EXPECT_NEAR(at1["passed_under_sampling"].get<double>(), 0.95556, 5e-6);
    EXPECT_NEAR(at1["u"].get<double>(), 46.508, 5e-4);
    EXPECT_NEAR(j["points"][2]["afi"].get<double>(), 0.19317, 5e-6);
    EXPECT_EQ(json_of({"csp", "design", "--aoql", "4.94", "--f", "1/4"})["i"], 12);
    const nlohmann::json table = json_of({"csp", "design", "--aoql", "2.90"});
    const int expected[] = {9, 16, 21, 24, 31, 37, 46, 57, 73, 89, 107};
    ASSERT_EQ(table["table"].size(), 11u);
    for (std::size_t k = 0; k < 11; ++k) {
        EXPECT_EQ(table["table"][k]["i"], expected[k]) << k;
        EXPECT_LE(table["table"][k]["aoql"]["percent"].get<double>(), 2.90);
    }
    const nlohmann::json csp2 = json_of({"csp", "--type", "2", "--i", "10", "--f", "1/2", "--at", "1"});
    EXPECT_EQ(csp2["type"], 2);
    EXPECT_TRUE(csp2["k"].is_null());  // k = i
    EXPECT_NEAR(csp2["aoql"]["percent"].get<double>(), 3.9548, 5e-5);
    EXPECT_NEAR(csp2["points"][0]["afi"].get<double>(), 0.5023, 5e-5);
}

// csp design --csv: the table of the document, row for row, with the
// AOQL and its quality in percent.
TEST(CspCommand, DesignCsvIsTheTableOfTheDocument) {
    const nlohmann::json table = json_of({"csp", "design", "--aoql", "2.90", "--type", "2"})["table"];
    const Outcome csv = run({"csp", "design", "--aoql", "2.90", "--type", "2", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "f,i,aoql_percent,at_percent");
    std::size_t row = 0;
    for (; std::getline(lines, line); ++row) {
        ASSERT_LT(row, table.size()) << line;
        double f = 0, aoql = 0, at = 0;
        long long i = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lld,%lf,%lf", &f, &i, &aoql, &at), 4) << line;
        const nlohmann::json& r = table[row];
        EXPECT_NEAR(f, r["f"].get<double>(), 1e-12);
        EXPECT_EQ(i, r["i"].get<long long>());
        EXPECT_NEAR(aoql, r["aoql"]["percent"].get<double>(), 1e-10);
        EXPECT_NEAR(at, r["aoql"]["at"].get<double>(), 1e-10);
        EXPECT_LE(aoql, 2.90);
    }
    EXPECT_EQ(row, table.size());
    EXPECT_EQ(run({"csp", "design", "--aoql", "2.9", "--csv", "--json"}).status, 2);
}

// The mistat package's test_curtailedBinomial (= R's Dodge CurtBinomial),
// n = 20, c = 1; the OC the same as without curtailment.
TEST(CurtailedCurve, AsnWithCurtailmentAndTheSameOc) {
    const std::vector<std::string> base{"curve", "20", "1", "--at", "0,20,40,60,80,100"};
    const nlohmann::json plain = json_of(base);
    EXPECT_FALSE(plain.contains("curtailed"));
    EXPECT_FALSE(plain["plans"][0]["points"][1].contains("asn"));
    const double semi[] = {20, 9.596477, 4.998598, 3.333333, 2.5, 2};
    const double full[] = {19, 9.58207, 4.99854, 3.33333, 2.5, 2};
    for (const auto& [kind, asn] : {std::pair{"semi", semi}, std::pair{"full", full}}) {
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--curtailed", kind});
        const nlohmann::json j = json_of(args);
        EXPECT_EQ(j["curtailed"], kind);
        for (std::size_t k = 0; k < 6; ++k) {
            const nlohmann::json& point = j["plans"][0]["points"][k];
            EXPECT_NEAR(point["asn"].get<double>(), asn[k], 1.5e-5) << kind << k;
            EXPECT_EQ(point["asn_uncurtailed"], 20.0);
            EXPECT_EQ(point["pa"], plain["plans"][0]["points"][k]["pa"]);
        }
    }
    // A double plan curtailed in its second sample: below the uncurtailed ASN.
    const nlohmann::json d = json_of({"curve", "50/1/4+50/4/5", "--at", "5", "--curtailed", "semi"});
    const nlohmann::json& point = d["plans"][0]["points"][0];
    EXPECT_LT(point["asn"].get<double>(), point["asn_uncurtailed"].get<double>());
    EXPECT_GT(point["asn"].get<double>(), 50.0);
    const Outcome text = run({"curve", "20", "1", "--curtailed", "full", "--at", "20"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("fully curtailed inspection of the last stage"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("9.582"), std::string::npos) << text.out;
}

// Every picture is written, and is SVG.
TEST(SpecialCommands, PicturesAreWritten) {
    const std::string dir = ::testing::TempDir();
    const struct {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{"sequential", "design", "--aql", "1", "--uql", "6", "--path-at", "3", "--svg"}, "lines.svg"},
        {{"sequential", "curve", "--aql", "1", "--uql", "6", "--at", "1", "--svg"}, "seq_oc.svg"},
        {{"sequential", "curve", "--aql", "1", "--uql", "6", "--at", "1", "--svg-asn"}, "seq_asn.svg"},
        {{"chain", "--n", "20", "--i", "3", "--at", "1", "--svg"}, "chain.svg"},
        {{"skiplot", "20/1", "--f", "1/2", "--i", "2", "--at", "1", "--svg"}, "skip.svg"},
        {{"csp", "--i", "38", "--f", "1/10", "--at", "1", "--svg"}, "csp_aoq.svg"},
        {{"csp", "--i", "38", "--f", "1/10", "--at", "1", "--svg-afi"}, "csp_afi.svg"},
        {{"curve", "20/1", "--at", "1", "--curtailed", "semi", "--svg-asn"}, "curt.svg"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(dir + c.file);
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        std::ifstream in(dir + c.file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().rfind("<?xml", 0), 0u) << c.file;
        EXPECT_NE(text.str().find("</svg>\n"), std::string::npos) << c.file;
        EXPECT_NE(text.str().find("<polyline"), std::string::npos) << c.file;
        std::remove((dir + c.file).c_str());
    }
}

}  // namespace
}  // namespace varnoke::plan
