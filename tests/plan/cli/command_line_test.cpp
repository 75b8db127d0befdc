// The command line as a whole, in process: bad usage in all its forms gives
// one line on the error stream and status 2; good usage gives the results of
// its subcommand, in text, CSV and JSON, with the exit status it documents.
#include "plan/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <boost/math/distributions/poisson.hpp>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/companion_run.hpp"
#include "support/memory_streams.hpp"
#include "support/reference_levels.hpp"

namespace varnoke::plan {
namespace {

using varnoke::testing::OutputText;

using Outcome = varnoke::testing::CompanionOutcome;

// A plan of the reference data (tests/data/reference_levels.tsv).
const testing::ReferenceLevels& reference_levels_of(std::int32_t n, std::int32_t ac, double yield) {
    static const std::vector<testing::ReferenceLevels> rows =
        testing::read_reference_levels(VARNOKE_REFERENCE_LEVELS);
    for (const testing::ReferenceLevels& row : rows)
        if (row.n == n && row.ac == ac && row.yield_fraction == yield) return row;
    throw std::runtime_error("no reference levels for the plan");
}

Outcome run(std::vector<std::string> args) {
    return varnoke::testing::run_companion(std::move(args));
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args)
        text += " [" + a + "]";
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CommandLine, BadUsageIsOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string names;  // a part of the message that says what is wrong
    } cases[] = {
        {{}, "a command is required"},
        {{"plot"}, "plot"},
        {{"curve"}, "at least one plan"},
        {{"curve", "50"}, "no acceptance number"},
        {{"curve", "0x32", "2"}, "plan 0x32 2: sample size 0x32 is not a whole decimal number"},
        {{"curve", "50/1/4+50/4/6"},
         "plan 50/1/4+50/4/6: the rejection number of the last stage must be its acceptance number + 1"},
        {{"curve", "50", "2", "--yield", "0.7499999999999999"}, "--yield 0.7499999999999999: "},
        {{"curve", "50", "2", "--yield", "1"}, "--yield 1: "},
        {{"curve", "50", "2", "--yield", "nan"}, "--yield nan: "},
        {{"curve", "50", "2", "--yield", "0x1p-1"}, "--yield 0x1p-1: "},
        {{"curve", "50", "2", "--yield", ""}, "--yield: the value is empty"},
        {{"curve", "50", "2", "--svg", ""}, "--svg: the value is empty"},
        {{"curve", "50", "2", "--lot", ""}, "--lot: the value is empty"},
        {{"curve", "50", "2", "--at", ""}, "--at: the value is empty"},
        {{"curve", "50", "2", "--at", "1,,2"}, "--at 1,,2: an empty item"},
        {{"curve", "50", "2", "--at", "101"}, "--at 101: "},
        {{"curve", "50", "2", "--at", "-1"}, "--at"},
        {{"curve", "50", "2", "--lot", "49"}, "--lot 49: plan n=50, ac=2 takes 50 units, more than the lot"},
        {{"curve", "50/1/4+50/4/5", "--lot", "99"}, "takes 100 units"},
        {{"curve", "50", "2", "--lot", "0"}, "--lot 0: "},
        {{"curve", "50", "2", "--lot", "100", "--poisson"}, "--lot and --poisson exclude each other"},
        {{"curve", "50", "2", "--csv", "--json"}, "excludes"},
        {{"curve", "50", "2", "--colour"}, "--colour"},
        {{"curve", "1", "0", "2", "0", "3", "0", "4", "0", "5", "0", "6", "0", "7", "0", "8", "0", "9", "0"},
         "at most 8 plans"},
        {{"assess", "--aql", "1", "--uql", "5"}, "a plan is needed"},
        {{"assess", "50/2", "80/7", "--aql", "1", "--uql", "5"}, "one plan only"},
        {{"assess", "50/2", "--uql", "5"}, "--aql"},
        {{"assess", "50/2", "--aql", "1"}, "--uql"},
        {{"assess", "50/2", "--aql", "5", "--uql", "5"},
         "--aql 5: the producer's point must be below --uql 5"},
        {{"assess", "50/2", "--aql", "1", "--uql", "5", "--alpha", ""}, "--alpha: the value is empty"},
        {{"design", "--uql", "15"}, "--aql"},
        {{"design", "--aql", "15", "--uql", "5"}, "below --uql"},
        {{"design", "--aql", "0", "--uql", "5"}, "--aql 0: "},
        {{"design", "--aql", "5", "--uql", "100"}, "--uql 100: "},
        {{"design", "--aql", "nan", "--uql", "15"}, "--aql nan: "},
        {{"design", "--aql", "5", "--uql", "15", "--alpha", "0.5"}, "--alpha 0.5: "},
        {{"design", "--aql", "5", "--uql", "15", "--beta", "0"}, "--beta 0: "},
        {{"design", "--aql", "5", "--uql", "15", "--yield", "0.5"}, "--yield 0.5: "},
        {{"design", "--aql", "5", "--uql", "15", "--yield", "0.9", "--beta", "0.1"}, "excludes"},
        {{"design", "--aql", "5", "--uql", "15", "--stages", "3"}, "--stages 3: "},
        {{"design", "--aql", "5", "--uql", "15", "--stages", ""}, "--stages: the value is empty"},
        {{"design", "--aql", "5", "--uql", "15", "--lot", "100", "--poisson"}, "exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_TRUE(r.err.starts_with("varnoke-plan: ")) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line, ended
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h"},
                                                 {"curve", "--help"},
                                                 {"assess", "--help"},
                                                 {"design", "--help"}}) {
        SCOPED_TRACE(joined(args));
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Usage: varnoke-plan"), std::string::npos) << r.out;
    }
    EXPECT_NE(run({"design", "--help"}).out.find("--stages"), std::string::npos);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "varnoke-plan " VARNOKE_VERSION "\n");
}

TEST(Curve, TextShowsExactLevelsWithVarnokesWhereItDiffers) {
    const Outcome r = run({"curve", "87324", "1", "--yield", "0.99"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The fixed-effort search prints 0.074 where the exact UQL is 0.0076.
    EXPECT_NE(r.out.find("n=87324, ac=1   0.0001701   0.001922   0.007602 (varnoke prints 0.074)\n"),
              std::string::npos)
        << r.out;
    // The table's first rows: a fine grid, never 0.000.
    EXPECT_NE(r.out.find("\n0.0001701        0.990000   AQL of n=87324, ac=1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("varnoke prints", r.out.find("Probability")), std::string::npos);

    const Outcome agreeing = run({"curve", "50", "2"});
    EXPECT_NE(agreeing.out.find("n=50, ac=2   1.655   5.312   12.061\n"), std::string::npos) << agreeing.out;
    EXPECT_NE(agreeing.out.find(" 12.061     0.050000   UQL of n=50, ac=2\n"), std::string::npos)
        << agreeing.out;
}

TEST(Curve, LotShowsTheWholeNumberOfNonconformingUnitsOfEachPercent) {
    const Outcome r = run({"curve", "50", "2", "--lot", "100", "--at", "5,15,5.4,5.6"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Published: Pa 0.5 at 5 % and 0.0019 at 15 % for n = 50, ac = 2 in a lot of 100.
    // With the lot known, AOQ (percent) and ATI follow: ATI = 50 + (1 - Pa) 50.
    EXPECT_NE(r.out.find("  5.000     5     0.500000   1.709231        75.000\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" 15.000    15     0.001910   0.025031        99.905\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  5.400     5     0.500000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  5.600     6"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2.000 (D=2)   5.000 (D=5)   10.000 (D=10)"), std::string::npos) << r.out;
}

TEST(Curve, MultipleStagePlansShowAsnAndDecisionsByStage) {
    const Outcome r = run({"curve", "50/1/4+50/4/5", "--at", "0,5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    // The ASN column names its plan.
    EXPECT_NE(r.out.find("percent   50/1/4+50/4/5   ASN of 50/1/4+50/4/5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0.000        1.000000                 50.000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("percent   accept 1   reject 1   accept 2   reject 2\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  0.000   1.000000   0.000000   0.000000   0.000000\n"), std::string::npos)
        << r.out;
}

TEST(Curve, CsvHasAHeaderAndOneRecordPerRow) {
    const Outcome r = run({"curve", "50", "2", "50/1/4+50/4/5", "--csv", "--lot", "1000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(
        lines[0],
        "percent_nonconforming,defectives,\"n=50, ac=2\",\"AOQ percent of n=50, ac=2\",\"ATI of n=50, ac=2\","
        "\"50/1/4+50/4/5\",\"AOQ percent of 50/1/4+50/4/5\",\"ATI of 50/1/4+50/4/5\",\"ASN of "
        "50/1/4+50/4/5\","
        "\"accept at stage 1 of 50/1/4+50/4/5\",\"reject at stage 1 of 50/1/4+50/4/5\","
        "\"accept at stage 2 of 50/1/4+50/4/5\",\"reject at stage 2 of 50/1/4+50/4/5\",level");
    EXPECT_EQ(lines[1], "0,0,1,0,50,1,0,50,50,1,0,0,0,");
    std::size_t level_records = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.ends_with(",")) {
            ++level_records;
            EXPECT_TRUE(line.ends_with("\"")) << line;
        }
    }
    EXPECT_EQ(level_records, 6u);
}

TEST(Curve, JsonHasTheDocumentedFields) {
    const Outcome r = run({"curve", "50", "2", "50/1/4+50/4/5", "--json", "--at", "1,5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json d = nlohmann::json::parse(r.out);
    EXPECT_EQ(d["model"], "binomial");
    EXPECT_FALSE(d.contains("lot"));
    EXPECT_EQ(d["yield"], 0.95);
    ASSERT_EQ(d["plans"].size(), 2u);
    const nlohmann::json& single = d["plans"][0];
    EXPECT_EQ(single["label"], "n=50, ac=2");
    EXPECT_EQ(single["stages"], nlohmann::json::parse(R"([{"n":50,"ac":2,"re":3}])"));
    const testing::ReferenceLevels& reference = reference_levels_of(50, 2, 0.95);
    EXPECT_NEAR(single["levels"]["aql"].get<double>(), static_cast<double>(reference.exact[0]), 1e-12);
    EXPECT_NEAR(single["levels"]["uql"].get<double>(), static_cast<double>(reference.exact[2]), 1e-12);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.3f", single["varnoke_levels"]["iql"].get<double>());
    EXPECT_EQ(printed, reference.printed[1]);
    ASSERT_EQ(single["points"].size(), 2u);
    EXPECT_EQ(single["points"][1]["percent"], 5.0);
    EXPECT_NEAR(single["points"][1]["pa"].get<double>(), 0.540533, 1e-6);
    EXPECT_FALSE(single["points"][1].contains("asn"));

    const nlohmann::json& dbl = d["plans"][1];
    EXPECT_FALSE(dbl.contains("varnoke_levels"));
    EXPECT_EQ(dbl["stages"].size(), 2u);
    EXPECT_NEAR(dbl["points"][1]["asn"].get<double>(), 74.049, 1e-3);
    ASSERT_EQ(dbl["points"][1]["stages"].size(), 2u);
    const double pa = dbl["points"][1]["pa"].get<double>();
    EXPECT_NEAR(dbl["points"][1]["stages"][0]["accept"].get<double>() +
                    dbl["points"][1]["stages"][1]["accept"].get<double>(),
                pa, 1e-15);

    const nlohmann::json lot = nlohmann::json::parse(run({"curve", "50/2", "--lot", "100", "--json"}).out);
    EXPECT_EQ(lot["model"], "hypergeometric");
    EXPECT_EQ(lot["lot"], 100);
    EXPECT_FALSE(lot["plans"][0].contains("varnoke_levels"));
    for (const nlohmann::json& point : lot["plans"][0]["points"])
        EXPECT_TRUE(point.contains("defectives"));
    EXPECT_EQ(nlohmann::json::parse(run({"curve", "50/2", "--poisson", "--json"}).out)["model"], "poisson");

    // Without --at the rows at the levels are named as in the text's table, in every plan's points.
    const nlohmann::json grid = nlohmann::json::parse(run({"curve", "50/2", "80/7", "--json"}).out);
    for (const nlohmann::json& plan : grid["plans"]) {
        std::vector<std::string> named;
        for (const nlohmann::json& point : plan["points"]) {
            if (point.contains("level")) named.push_back(point["level"]);
        }
        EXPECT_EQ(named,
                  (std::vector<std::string>{"AQL of n=50, ac=2", "AQL of n=80, ac=7", "IQL of n=50, ac=2",
                                            "IQL of n=80, ac=7", "UQL of n=50, ac=2", "UQL of n=80, ac=7"}));
    }
    EXPECT_EQ(single["points"][0].contains("level"), false);
}

TEST(Assess, StatusZeroWhenBothPointsAreMetAndThreeWhenNot) {
    const struct {
        std::vector<std::string> args;
        int status;
        bool meets_aql, meets_uql;
    } cases[] = {
        {{"assess", "132", "3", "--aql", "1", "--uql", "5", "--alpha", "0.05", "--beta", "0.10"},
         0,
         true,
         true},
        {{"assess", "50/2", "--aql", "1", "--uql", "5"}, 3, true, false},
        {{"assess", "50/0", "--aql", "1", "--uql", "5", "--beta", "0.1"}, 3, false, true},
        {{"assess", "50/2", "--lot", "100", "--aql", "5", "--uql", "15", "--beta", "0.01"}, 3, false, true},
        {{"assess", "50/1/4+50/4/5", "--aql", "1", "--uql", "10", "--beta", "0.1"}, 0, true, true},
        // Pa = 0.95^10 = 0.599 at 5 % and 0.94^10 = 0.539 at 6 %: neither point.
        {{"assess", "10/0", "--aql", "5", "--rql", "6", "--beta", "0.01"}, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Outcome text = run(c.args);
        EXPECT_EQ(text.status, c.status) << text.err;
        const char* verdict = c.meets_aql && c.meets_uql ? "\nThe plan meets both points.\n"
                              : c.meets_aql              ? "\nThe plan does not meet the consumer's point.\n"
                              : c.meets_uql              ? "\nThe plan does not meet the producer's point.\n"
                                                         : "\nThe plan meets neither point.\n";
        EXPECT_NE(text.out.find(verdict), std::string::npos) << text.out;
        std::vector<std::string> json_args = c.args;
        json_args.push_back("--json");
        const Outcome json = run(json_args);
        EXPECT_EQ(json.status, c.status);
        const nlohmann::json d = nlohmann::json::parse(json.out);
        EXPECT_EQ(d["meets"]["aql"], c.meets_aql);
        EXPECT_EQ(d["meets"]["uql"], c.meets_uql);
        EXPECT_EQ(d["pa_at_aql"], d["plans"][0]["points"][0]["pa"]);
        EXPECT_EQ(d["pa_at_uql"], d["plans"][0]["points"][1]["pa"]);
    }
}

// Published designs at 5 % / 0.95 against 15 % / 0.10 under the three models.
TEST(Design, ReproducesPublishedPlansInTextAndJson) {
    const struct {
        std::vector<std::string> model;
        const char* text;
        const char* stages;
        double pa_at_aql, pa_at_uql;
    } cases[] = {
        {{},
         "Smallest plan: n=77, ac=7 (rejection number re = 8)\n",
         R"([{"n":77,"ac":7,"re":8}])",
         0.9615,
         0.0925},
        {{"--lot", "1000"},
         "Smallest plan: n=67, ac=6 (rejection number re = 7)\n",
         R"([{"n":67,"ac":6,"re":7}])",
         0.9564,
         0.0994},
        {{"--poisson"},
         "Smallest plan: n=79, ac=7 (rejection number re = 8)\n",
         R"([{"n":79,"ac":7,"re":8}])",
         0.9518,
         0.0963},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"design",  "--aql", "5",      "--uql", "15",
                                         "--alpha", "0.05",  "--beta", "0.10"};
        args.insert(args.end(), c.model.begin(), c.model.end());
        SCOPED_TRACE(joined(args));
        const Outcome text = run(args);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(c.text), std::string::npos) << text.out;
        args.push_back("--json");
        const nlohmann::json d = nlohmann::json::parse(run(args).out);
        EXPECT_EQ(d["plans"][0]["stages"], nlohmann::json::parse(c.stages));
        EXPECT_NEAR(d["pa_at_aql"].get<double>(), c.pa_at_aql, 5e-5);
        EXPECT_NEAR(d["pa_at_uql"].get<double>(), c.pa_at_uql, 5e-5);
        EXPECT_EQ(d["alpha"], 0.05);
        EXPECT_TRUE(d["yield"].is_null());
    }
}

TEST(Design, DoublePlansAndRefusals) {
    const Outcome twice =
        run({"design", "--aql", "5", "--uql", "15", "--beta", "0.1", "--stages", "2", "--json"});
    ASSERT_EQ(twice.status, 0) << twice.err;
    const nlohmann::json d = nlohmann::json::parse(twice.out);
    const nlohmann::json& stages = d["plans"][0]["stages"];
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0]["n"], stages[1]["n"]);
    EXPECT_GE(d["pa_at_aql"].get<double>(), 0.95);
    EXPECT_LE(d["pa_at_uql"].get<double>(), 0.1);
    EXPECT_TRUE(d["plans"][0]["points"][0].contains("asn"));

    const Outcome refused = run({"design", "--aql", "5", "--uql", "6", "--lot", "10"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("varnoke-plan: the lot is too small")) << refused.err;
    EXPECT_EQ(lines_of(refused.err).size(), 1u);
}

// A count of nonconformities is not bounded by the sample: under --poisson a
// plan may accept more than it samples, as the standard's plans for the
// largest AQLs do (3/44 at AQL 1000), and the commands that read a plan take
// what standard --plan-only prints; a count of nonconforming units is, and
// the other models refuse such a plan.
TEST(PoissonPlans, AcceptMoreNonconformitiesThanTheSampleHolds) {
    const std::string plan = run({"standard", "--lot", "1000", "--aql", "1000", "--plan-only"}).out;
    ASSERT_EQ(plan, "3/44/45\n");
    // At 1000 per 100 units the 3 units hold Poisson(30) nonconformities.
    const double pa = boost::math::cdf(boost::math::poisson_distribution<double>(30.0), 44.0);
    const std::vector<std::vector<std::string>> requests = {
        {"curve", "3/44/45", "--poisson", "--at", "1000", "--json"},
        {"curve", "3", "44", "--poisson", "--at", "1000", "--json"},
        {"curve", "2/30/40+2/50/51", "--poisson", "--at", "1000", "--json"},
        {"skiplot", "3/44", "--f", "1/2", "--i", "2", "--poisson", "--at", "1000", "--json"},
    };
    for (const std::vector<std::string>& args : requests) {
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << joined(args) << "\n" << r.err;
        const nlohmann::json d = nlohmann::json::parse(r.out);
        const nlohmann::json& point = args[0] == "skiplot" ? d["points"][0] : d["plans"][0]["points"][0];
        const double got =
            args[0] == "skiplot" ? point["reference_pa"].get<double>() : point["pa"].get<double>();
        if (args[1] != "2/30/40+2/50/51") {
            EXPECT_NEAR(got, pa, 1e-13) << joined(args);
        }
        EXPECT_TRUE(got > 0.0 && got < 1.0) << joined(args);
    }
    // Two units of a double plan: accepted at once with at most 30, with 31 to 39 a second pair of
    // units, accepted with at most 50 in all; Poisson(20) a pair at 1000 per 100 units.
    {
        const boost::math::poisson_distribution<double> pair(20.0);
        double expected = boost::math::cdf(pair, 30.0);
        for (int d1 = 31; d1 <= 39; ++d1)
            expected += boost::math::pdf(pair, d1) * boost::math::cdf(pair, 50.0 - d1);
        const Outcome r = run(requests[2]);
        EXPECT_NEAR(nlohmann::json::parse(r.out)["plans"][0]["points"][0]["pa"].get<double>(), expected,
                    1e-13);
    }
    // assess takes the plan too (its points stay below 100 per 100 units): 3 units at 50 and 90.
    {
        const Outcome r = run({"assess", "3/44", "--poisson", "--aql", "50", "--uql", "90", "--json"});
        EXPECT_EQ(r.status, 3) << r.err;
        const nlohmann::json d = nlohmann::json::parse(r.out);
        EXPECT_NEAR(d["pa_at_aql"].get<double>(),
                    boost::math::cdf(boost::math::poisson_distribution<double>(1.5), 44.0), 1e-15);
        EXPECT_EQ(d["meets"]["aql"], true);
        EXPECT_EQ(d["meets"]["uql"], false);
    }
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"curve", "3/44/45"},
                                               {"curve", "3/44/45", "--lot", "100"},
                                               {"assess", "3/44", "--aql", "1", "--uql", "5"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << joined(args);
        EXPECT_NE(r.err.find("must be less than the sample size up to it (3)"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace varnoke::plan
