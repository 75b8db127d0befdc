// The command line's bounds, in process: requests beyond the work limit and
// designs beyond the largest count the commands read end with status 1 and one
// line that says so; what used to run for minutes now answers at once; a
// designed plan is one that curve reads back.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/math/distributions/binomial.hpp>
#include <filesystem>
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

bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(WorkLimitOnTheCommandLine, RefusalIsOneLineWithStatusOne) {
    const std::string gigantic = "1000000000/0/1000000000+1000000000/999999999/1000000000";
    const std::string wide = "1000/0/3000+1000/1000/3000+1000/2999/3000";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "varnoke-plan-limits-test";
    std::filesystem::create_directories(dir);
    const std::string svg = (dir / "oc.svg").string(), asn = (dir / "asn.svg").string();
    std::filesystem::remove(svg);
    std::filesystem::remove(asn);
    const struct {
        std::vector<std::string> args;
        std::string plan;
    } cases[] = {
        {{"curve", gigantic}, gigantic},
        {{"curve", gigantic, "--json"}, gigantic},
        {{"assess", gigantic, "--aql", "1", "--uql", "5"}, gigantic},
        {{"curve", wide, "--lot", "100000"}, wide},
        {{"curve", wide, "--svg", svg, "--svg-asn", asn, "--lot-size", "5000", "--svg-aoq", asn, "--svg-ati",
          asn},
         wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " ... (" + std::to_string(c.args.size()) + " arguments)");
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(one_line(o.err)) << o.err;
        EXPECT_TRUE(o.err.starts_with("varnoke-plan: plan " + c.plan + ": needs about ")) << o.err;
        EXPECT_NE(o.err.find("beyond the limit of 8.0e+06 (a few seconds)"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("try --help"), std::string::npos) << o.err;
    }
    EXPECT_NE(run({"curve", gigantic}).err.find(", and 16.0 GB of memory at each quality;"),
              std::string::npos);
    // Nothing was drawn.
    EXPECT_FALSE(std::filesystem::exists(svg));
    EXPECT_FALSE(std::filesystem::exists(asn));
    std::filesystem::remove_all(dir);
}

// The double design of 10^-4 % against 2 * 10^-4 % ran for over four
// minutes; it now takes a fraction of a second. Its Pa at both points,
// summed here from Boost's binomial distribution, meets the risks.
TEST(WorkLimitOnTheCommandLine, TheSlowDoubleDesignAnswers) {
    const Outcome o = run({"design", "--aql", "0.0001", "--uql", "0.0002", "--stages", "2", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json stages = nlohmann::json::parse(o.out)["plans"][0]["stages"];
    ASSERT_EQ(stages.size(), 2u);
    const auto m = stages[0]["n"].get<double>();
    const auto ac1 = stages[0]["ac"].get<int>(), re1 = stages[0]["re"].get<int>();
    const auto ac2 = stages[1]["ac"].get<int>();
    EXPECT_EQ(stages[1]["n"].get<double>(), m);
    EXPECT_EQ(m, 7850771);
    const auto pa = [&](double p) {
        const boost::math::binomial_distribution<double> x(m, p);
        double sum = boost::math::cdf(x, ac1);
        for (int k = ac1 + 1; k < re1; ++k)
            sum += boost::math::pdf(x, k) * boost::math::cdf(x, ac2 - k);
        return sum;
    };
    EXPECT_GE(pa(1e-6), 0.95);
    EXPECT_LE(pa(2e-6), 0.05);
}

TEST(DesignBounds, RequestsBeyondTheCountsTheCommandsReadSaySo) {
    const std::string line =
        "varnoke-plan: no plan with a total sample of at most 1000000000 units (the largest count the "
        "commands read) meets both points; move the points apart or raise the risks\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"design", "--aql", "1e-6", "--uql", "2e-6"},
          std::vector<std::string>{"design", "--aql", "1e-6", "--uql", "2e-6", "--json"},
          std::vector<std::string>{"design", "--aql", "1e-300", "--uql", "2e-300"},
          std::vector<std::string>{"design", "--aql", "1e-300", "--uql", "2e-300", "--stages", "2"},
          std::vector<std::string>{"design", "--aql", "1e-300", "--uql", "2e-300", "--poisson"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << args[2];
        EXPECT_EQ(o.out, "");
        // These points read like fractions: the percent warning, then the refusal.
        EXPECT_TRUE(o.err.starts_with("varnoke-plan: warning: ")) << o.err;
        EXPECT_TRUE(o.err.ends_with("\n" + line)) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    }
    // In a lot, the lot is what is too small.
    const Outcome lot = run({"design", "--aql", "1e-300", "--uql", "2e-300", "--lot", "1000"});
    EXPECT_EQ(lot.status, 1);
    EXPECT_NE(lot.err.find("\nvarnoke-plan: the lot is too small"), std::string::npos) << lot.err;
}

// Just within the bound: n = 981,712,815, which curve reads.
TEST(DesignBounds, ADesignedPlanIsOneCurveReads) {
    const Outcome design = run({"design", "--aql", "0.0000016", "--uql", "0.0000032", "--json"});
    ASSERT_EQ(design.status, 0) << design.err;
    const nlohmann::json stage = nlohmann::json::parse(design.out)["plans"][0]["stages"][0];
    const auto n = stage["n"].get<std::int64_t>();
    EXPECT_EQ(n, 981712815);
    const Outcome curve =
        run({"curve", std::to_string(n) + "/" + std::to_string(stage["ac"].get<std::int64_t>()), "--at",
             "0.0000016"});
    EXPECT_EQ(curve.status, 0) << curve.err;
}

}  // namespace
}  // namespace varnoke::plan
