// The bayes command line, in process: each subcommand's JSON fields with the
// JASP module's published values and the classical OC beside them, text and
// CSV, the pictures, Bayes factors past the largest double, the refusal when
// no plan reaches the factor, and bad usage as one line with status 2.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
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
    EXPECT_EQ(r.err, "");
    return nlohmann::json::parse(r.out);
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

double binomial_pa(int n, int c, double p) {
    return boost::math::cdf(boost::math::binomial_distribution<double>(n, p), c);
}

const std::vector<std::string> JASP_POINTS{"--aql", "5", "--rql", "15"};

std::vector<std::string> with_points(std::vector<std::string> args) {
    args.insert(args.end(), JASP_POINTS.begin(), JASP_POINTS.end());
    return args;
}

// jaspAcceptanceSampling, tests/testthat/test-BayesianSampling.R: "planning
// table" (defaults: AQL 5 %, RQL 15 %, impartial prior, BF 30, max n 40).
TEST(BayesCommand, PlanListsTheJaspPlansWithTheirClassicalOc) {
    const nlohmann::json j = json_of(with_points({"bayes", "plan", "--max-n", "40"}));
    EXPECT_EQ(j["prior"]["kind"], "impartial");
    EXPECT_NEAR(j["prior"]["a"].get<double>(), 1.24224703495, 1e-11);
    EXPECT_NEAR(j["prior"]["b"].get<double>(), 5.60269366406, 1e-11);
    EXPECT_EQ(j["required_bf"], 30.0);
    const struct {
        int c, n;
        double posterior, bf;
    } published[] = {{0, 19, 0.9708, 33.2465}, {1, 30, 0.9690, 31.2231}, {2, 40, 0.9678, 30.0741}};
    ASSERT_EQ(j["plans"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const nlohmann::json& p = j["plans"][i];
        EXPECT_EQ(p["c"], published[i].c);
        EXPECT_EQ(p["n"], published[i].n);
        EXPECT_NEAR(p["prior_below_rql"].get<double>(), 0.5, 1e-15);
        EXPECT_NEAR(p["posterior_below_rql"].get<double>(), published[i].posterior, 5e-5);
        EXPECT_NEAR(p["bf"].get<double>(), published[i].bf, 5e-5);
        EXPECT_NEAR(p["log_bf"].get<double>(), std::log(published[i].bf), 2e-6);
        EXPECT_NEAR(p["pa_at_aql"].get<double>(), binomial_pa(published[i].n, published[i].c, 0.05), 1e-14);
        EXPECT_NEAR(p["pa_at_rql"].get<double>(), binomial_pa(published[i].n, published[i].c, 0.15), 1e-14);
        EXPECT_GT(p["pa_prior"].get<double>(), 0.0);
    }
    EXPECT_FALSE(j.contains("refusal"));
}

// The same source, "inference decision table": n = 30, d = 0, N = 100: BF
// 188.832, posterior P(p < RQL) 0.994732 (computed), the lot's regions 0.889,
// 0.110, 0.001; the natural logs from the fixture bayesian-log-bf-reference.csv.
TEST(BayesCommand, InferGivesThePosteriorAndItsBayesFactors) {
    const nlohmann::json j = json_of(with_points({"bayes", "infer", "--n", "30", "--d", "0"}));
    EXPECT_EQ(j["sample"]["n"], 30);
    EXPECT_EQ(j["posterior"]["a"].get<double>(), j["prior"]["a"].get<double>());
    EXPECT_NEAR(j["posterior"]["b"].get<double>(), 35.60269366406, 1e-11);
    EXPECT_NEAR(j["bf"].get<double>(), 188.832, 5e-4);
    EXPECT_NEAR(j["log_bf"].get<double>(), 5.2408576118, 6e-11);
    EXPECT_NEAR(j["log_p_below_aql"].get<double>(), -0.2545307761, 6e-11);
    EXPECT_NEAR(j["log_p_between"].get<double>(), -1.5166217902, 6e-11);
    EXPECT_NEAR(j["log_p_above_rql"].get<double>(), -5.2461393521, 6e-11);
    EXPECT_NEAR(j["p_below_rql"].get<double>(), 0.994732, 5e-7);
    const nlohmann::json& f = j["bayes_factors"];
    EXPECT_NEAR(f["below_aql_vs_above_rql"]["log_bf"].get<double>(), 6.1015629864, 6e-11);
    EXPECT_NEAR(f["below_aql_vs_between"]["log_bf"].get<double>(), 1.9722034978, 6e-11);
    EXPECT_NEAR(f["between_vs_above_rql"]["log_bf"].get<double>(), 4.1293594886, 6e-11);
    EXPECT_EQ(j["reading"], "extreme evidence for p < RQL");
    // In percent: the mean of Beta(a, b) is 100 a / (a + b), 3.37 % here.
    const double a = j["posterior"]["a"], b = j["posterior"]["b"];
    EXPECT_NEAR(j["posterior"]["mean"].get<double>(), 100.0 * a / (a + b), 1e-13);
    EXPECT_EQ(j["posterior"]["interval"].size(), 2u);
    EXPECT_EQ(j["posterior"]["hdi"].size(), 2u);
    EXPECT_EQ(j["prior"]["median"].get<double>(), 15.0);
    // The densities of the picture: prior and posterior at each percent.
    ASSERT_GT(j["density"].size(), 200u);
    for (const nlohmann::json& point : j["density"])
        ASSERT_TRUE(point.contains("percent") && point.contains("prior") && point.contains("posterior"));
}

TEST(BayesCommand, LotGivesThePredictiveOfTheWholeLot) {
    const nlohmann::json j = json_of(with_points({"bayes", "lot", "--n", "30", "--d", "0", "--lot", "100"}));
    EXPECT_EQ(j["lot_size"], 100);
    EXPECT_EQ(j["good_at_most"], 5);
    EXPECT_EQ(j["bad_above"], 15);
    EXPECT_NEAR(j["lot"]["good"].get<double>(), 0.889, 5e-4);
    EXPECT_NEAR(j["lot"]["between"].get<double>(), 0.110, 5e-4);
    EXPECT_NEAR(j["lot"]["bad"].get<double>(), 0.001, 5e-4);
    // Every count of the lot from the 0 found to 100, each its own row.
    const nlohmann::json& rows = j["distribution"];
    ASSERT_EQ(rows.size(), 71u);
    double total = 0.0, good = 0.0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k]["defectives"], k);
        EXPECT_EQ(rows[k]["defectives_to"], k);
        total += rows[k]["probability"].get<double>();
        if (k <= 5) good += rows[k]["probability"].get<double>();
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
    EXPECT_NEAR(good, j["lot"]["good"].get<double>(), 1e-14);
}

TEST(BayesCommand, AssessReadsAClassicalPlanThroughThePrior) {
    const nlohmann::json j = json_of(with_points({"bayes", "assess", "50/1"}));
    EXPECT_EQ(j["plan"]["n"], 50);
    EXPECT_EQ(j["plan"]["ac"], 1);
    EXPECT_NEAR(j["pa_at_aql"].get<double>(), binomial_pa(50, 1, 0.05), 1e-14);
    EXPECT_NEAR(j["pa_at_rql"].get<double>(), binomial_pa(50, 1, 0.15), 1e-14);
    EXPECT_NEAR(j["pa_prior"].get<double>() + j["pr_prior"].get<double>(), 1.0, 1e-15);
    for (const char* decision : {"accepted", "rejected"}) {
        const nlohmann::json& d = j[decision];
        EXPECT_NEAR(
            d["p_below_aql"].get<double>() + d["p_between"].get<double>() + d["p_above_rql"].get<double>(),
            1.0, 1e-14)
            << decision;
        EXPECT_TRUE(d.contains("bf") && d.contains("log_bf")) << decision;
    }
    // Acceptance is evidence for p < RQL, rejection against.
    EXPECT_GT(j["accepted"]["log_bf"].get<double>(), 0.0);
    EXPECT_LT(j["rejected"]["log_bf"].get<double>(), 0.0);
    // The prior's mixture over both decisions is the prior.
    const double pa = j["pa_prior"].get<double>();
    EXPECT_NEAR(pa * j["accepted"]["p_below_aql"].get<double>() +
                    (1.0 - pa) * j["rejected"]["p_below_aql"].get<double>(),
                j["prior"]["p_below_aql"].get<double>(), 1e-14);
}

TEST(BayesCommand, PriorsOfEveryKind) {
    const struct {
        std::vector<std::string> options;
        const char* kind;
        double a, b;
    } cases[] = {
        {{"--prior", "uniform"}, "uniform", 1.0, 1.0},
        {{"--prior", "beta", "--a", "2", "--b", "38"}, "beta", 2.0, 38.0},
        {{"--a", "0.5", "--b", "0.5"}, "beta", 0.5, 0.5},
        {{"--history", "3/200"}, "history", 4.0, 198.0},
        {{"--prior", "history", "--history", "3/200", "--a", "0.5", "--b", "2"}, "history", 3.5, 199.0},
        {{"--mode", "0"}, "impartial", 1.0, std::log(0.5) / std::log(0.85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.options));
        std::vector<std::string> args = with_points({"bayes", "infer", "--n", "10", "--d", "1"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        const nlohmann::json j = json_of(args);
        EXPECT_EQ(j["prior"]["kind"], c.kind);
        EXPECT_NEAR(j["prior"]["a"].get<double>(), c.a, 1e-14 * c.a);
        EXPECT_NEAR(j["prior"]["b"].get<double>(), c.b, 1e-14 * c.b);
        EXPECT_NEAR(j["posterior"]["a"].get<double>(), c.a + 1.0, 1e-14 * c.a);
        EXPECT_NEAR(j["posterior"]["b"].get<double>(), c.b + 9.0, 1e-14 * c.b);
    }
    const nlohmann::json h =
        json_of(with_points({"bayes", "infer", "--n", "1", "--d", "0", "--history", "3/200"}));
    EXPECT_EQ(h["prior"]["history"]["nonconforming"], 3);
    EXPECT_EQ(h["prior"]["history"]["units"], 200);
}

// A sample of 10^7 moves the odds by far more than the largest double: the
// factor is null, its log is given; the text writes it from the log.
TEST(BayesCommand, FactorsBeyondTheLargestDoubleAreGivenInLogs) {
    const std::vector<std::string> args{"bayes", "infer", "--aql",    "0.5", "--rql",
                                        "1.5",   "--n",   "10000000", "--d", "1000"};
    const nlohmann::json j = json_of(args);
    EXPECT_TRUE(j["bf"].is_null());
    EXPECT_GT(j["log_bf"].get<double>(), 100000.0);
    EXPECT_TRUE(j["p_above_rql"].get<double>() == 0.0);       // underflows as a probability ...
    EXPECT_LT(j["log_p_above_rql"].get<double>(), -60000.0);  // ... and not as a log
    const Outcome text = run(args);
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("e+63022"), std::string::npos) << text.out;
}

TEST(BayesCommand, TextSaysWhatABayesFactorIs) {
    const Outcome r = run(with_points({"bayes", "infer", "--n", "30", "--d", "0"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("p < RQL against p >= RQL:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("188.832"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("It is not a probability"), std::string::npos) << r.out;
    const Outcome plan = run(with_points({"bayes", "plan", "--max-n", "40"}));
    ASSERT_EQ(plan.status, 0) << plan.err;
    EXPECT_NE(plan.out.find("   0        19     0.970800      33.2465"), std::string::npos) << plan.out;
}

TEST(BayesCommand, CsvIsEachSubcommandsTable) {
    const struct {
        std::vector<std::string> args;
        std::string header;
        std::size_t rows;
    } cases[] = {
        {with_points({"bayes", "plan", "--max-n", "40", "--csv"}),
         "c,n,prior_below_rql,posterior_below_rql,bf,log_bf,pa_at_aql,pa_at_rql,pa_prior", 3},
        {with_points({"bayes", "lot", "--n", "30", "--d", "0", "--lot", "100", "--csv"}),
         "defectives,defectives_to,probability", 71},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--csv"}),
         "percent,prior_density,posterior_density", 0},
        {with_points({"bayes", "assess", "50/1", "--csv"}),
         "percent,prior_density,accepted_density,rejected_density", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Outcome r = run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.header + "\n")) << r.out.substr(0, 200);
        const auto lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        if (c.rows > 0)
            EXPECT_EQ(lines, c.rows + 1);
        else
            EXPECT_GT(lines, 200u);
    }
}

TEST(BayesCommand, DrawsItsPictures) {
    const std::string file = ::testing::TempDir() + "bayes_picture.svg";
    for (const std::vector<std::string>& args :
         {with_points({"bayes", "infer", "--n", "30", "--d", "0"}),
          with_points({"bayes", "plan", "--max-n", "40"}),
          with_points({"bayes", "lot", "--n", "30", "--d", "0", "--lot", "100"}),
          with_points({"bayes", "assess", "50/1"})}) {
        SCOPED_TRACE(joined(args));
        std::vector<std::string> with_svg = args;
        with_svg.insert(with_svg.end(), {"--svg", file});
        const Outcome r = run(with_svg);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(file);
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
        EXPECT_NE(svg.find(args[1] == "lot" ? "AQL x N" : "AQL 5.000 %"), std::string::npos);
        EXPECT_NE(svg.find(args[1] == "lot" ? "RQL x N" : "RQL 15.000 %"), std::string::npos);
        std::remove(file.c_str());
    }
}

TEST(BayesCommand, SaysWhenNoSampleReachesTheFactor) {
    for (const char* output : {"--json", "--csv"}) {
        const Outcome r = run(with_points({"bayes", "plan", "--max-n", "18", output}));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "varnoke-plan: no sample up to the largest n gives the Bayes factor asked; raise the "
                  "largest n or "
                  "lower the Bayes factor\n");
    }
}

TEST(BayesCommand, BadUsageIsOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string names;
    } cases[] = {
        {{"bayes"}, "subcommand"},
        {{"bayes", "infer", "--rql", "15", "--n", "30", "--d", "0"}, "--aql"},
        {with_points({"bayes", "infer", "--n", "30"}), "--d"},
        {with_points({"bayes", "infer", "--d", "0"}), "--n"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "31"}),
         "--d 31: the sample holds 31 nonconforming units in 30"},
        {{"bayes", "infer", "--aql", "15", "--rql", "15", "--n", "30", "--d", "0"},
         "--aql 15: the AQL must be below the RQL"},
        {{"bayes", "infer", "--aql", "20", "--rql", "15", "--n", "30", "--d", "0"}, "--aql 20: "},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--a", "0", "--b", "1"}),
         "--a 0: a must be positive"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--a", "1", "--b", "-2"}),
         "--b -2: b must be positive"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--prior", "beta", "--a", "1"}), "--b"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--history", "5/4"}),
         "--history 5/4: the history has more nonconforming units (5) than units (4)"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--history", "5"}),
         "--history 5: the history is D/M"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--prior", "history"}), "--history"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--prior", "flat"}), "--prior flat: "},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--prior", "uniform", "--a", "2"}),
         "--a 2: --prior uniform takes no --a"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--prior", "beta", "--a", "2", "--b", "3",
                      "--mode", "1"}),
         "--mode 1: --prior beta takes no --mode"},
        {{"bayes", "infer", "--aql", "5", "--rql", "60", "--n", "30", "--d", "0"},
         "--rql 60: no beta distribution has its median at the RQL 60 % and its mode at 5 %"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--mode", "20"}),
         "--mode 20: no beta distribution has its median at the RQL 15 % and its mode at 20 %"},
        {with_points({"bayes", "infer", "--n", "30", "--d", "0", "--level", "1"}), "--level 1: "},
        {with_points({"bayes", "infer", "--n", "10000001", "--d", "0"}),
         "--n 10000001: the sample size must be at most"},
        {with_points({"bayes", "lot", "--n", "30", "--d", "0"}), "--lot"},
        {with_points({"bayes", "lot", "--n", "30", "--d", "0", "--lot", "29"}),
         "--lot 29: the lot (29) is smaller than the sample (30)"},
        {with_points({"bayes", "plan", "--bf", "0"}), "--bf 0: the Bayes factor must be positive"},
        {with_points({"bayes", "plan", "--max-n", "0"}), "--max-n 0: "},
        {with_points({"bayes", "plan", "--max-c", "x"}), "--max-c x: "},
        {with_points({"bayes", "plan", "--csv", "--json"}), "excludes"},
        {with_points({"bayes", "plan", "--svg", ""}), "--svg: the value is empty"},
        {with_points({"bayes", "assess"}), "a plan is needed"},
        {with_points({"bayes", "assess", "50/1/3+50/2/3"}), "the Bayesian reading takes a single plan"},
        {with_points({"bayes", "assess", "50/1", "60/1"}), "one plan only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_TRUE(r.err.starts_with("varnoke-plan: ")) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

// Qualities that all read like fractions (JASP writes the AQL as 0.05) are
// answered in percent, with the warning the other commands give.
TEST(BayesCommand, WarnsWhenTheQualitiesReadLikeFractions) {
    const Outcome r =
        run({"bayes", "infer", "--aql", "0.01", "--rql", "0.05", "--n", "30", "--d", "0", "--json"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("varnoke-plan: warning: --aql 0.01 and --rql 0.05 are read as percent"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("varnoke-plan bayes infer --aql 1 --rql 5 --n 30 --d 0"), std::string::npos)
        << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["rql"], 0.05);
    ASSERT_EQ(j["warnings"].size(), 1u);
    EXPECT_EQ(run(with_points({"bayes", "plan", "--max-n", "40"})).err, "");
    EXPECT_FALSE(
        json_of(with_points({"bayes", "lot", "--n", "30", "--d", "0", "--lot", "100"})).contains("warnings"));
}

TEST(BayesCommand, HelpNamesTheSubcommandsAndOptions) {
    const Outcome r = run({"bayes", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"plan", "infer", "lot", "assess"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
    const Outcome plan = run({"bayes", "plan", "--help"});
    for (const char* option :
         {"--prior", "--history", "--mode", "--bf", "--max-n", "--max-c", "--json", "--csv", "--svg"})
        EXPECT_NE(plan.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace varnoke::plan
