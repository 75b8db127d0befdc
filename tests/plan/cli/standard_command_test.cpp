// The standard subcommand through the command line, as a user runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan/cli/command_line.hpp"
#include "plan/output/text_output.hpp"

namespace {

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    return text;
}

Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), {"varnoke-plan", "standard"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::FILE* out_file = std::tmpfile();
    std::FILE* err_file = std::tmpfile();
    Outcome r;
    {
        varnoke::plan::TextOutput out(out_file);
        r.status = varnoke::plan::run_command_line(static_cast<int>(argv.size()), argv.data(), out, err_file);
        out.finish();
    }
    r.out = contents(out_file);
    r.err = contents(err_file);
    return r;
}

TEST(StandardCommand, LooksUpAndJudgesThePlan) {
    const Outcome r = run({"--lot", "2000", "--level", "II", "--aql", "0.65"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("code letter K"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sample 125, Ac 2, Re 3"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("arrow"), std::string::npos) << r.out;
}

TEST(StandardCommand, JsonHasTheLookupAndTheCurveShape) {
    const Outcome r = run({"--lot", "100", "--aql", "0.10", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["code_letter"], "F");
    EXPECT_EQ(doc["letter_used"], "K");
    EXPECT_EQ(doc["inspection"], "normal");
    EXPECT_EQ(doc["arrow_followed"], true);
    EXPECT_EQ(doc["inspect_all"], true);
    EXPECT_EQ(doc["stages"][0]["n"], 125);
    EXPECT_EQ(doc["stages"][0]["ac"], 0);
    // Pa of 0/1 on 125 at 0.1 %: 0.999^125.
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), 0.88244, 1e-5);
    EXPECT_GT(doc["levels"]["uql"].get<double>(), doc["levels"]["aql"].get<double>());
}

TEST(StandardCommand, ReducedPlansAreJudgedAtAcceptanceWithinAc) {
    const Outcome r = run({"--lot", "2000", "--aql", "0.65", "--inspection", "reduced", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["printed_stages"][0]["re"], 3);
    EXPECT_EQ(doc["stages"][0]["re"], 2);
    // P(X <= 1) for 50 units at 0.65 %.
    const double q = 0.9935;
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), std::pow(q, 50) + 50 * 0.0065 * std::pow(q, 49), 1e-12);
}

TEST(StandardCommand, PlanOnlyIsTheCurveNotation) {
    EXPECT_EQ(run({"--lot", "2000", "--aql", "0.65", "--stages", "2", "--plan-only"}).out, "80/0/3+80/3/4\n");
    EXPECT_EQ(run({"--lot", "2000", "--aql", "0.10", "--stages", "2", "--plan-only"}).out, "125/0/1\n");
}

TEST(StandardCommand, SchemeRulesAndFiniteLots) {
    const Outcome scheme = run({"--lot", "2000", "--aql", "0.65", "--scheme"});
    EXPECT_NE(scheme.out.find("tightened inspection"), std::string::npos);
    EXPECT_NE(scheme.out.find("reduced inspection"), std::string::npos);
    const std::string rules = run({"--rules"}).out;
    EXPECT_NE(rules.find("Normal to tightened"), std::string::npos);
    EXPECT_NE(rules.find("limit numbers of Table VIII are not included"), std::string::npos) << rules;
    const nlohmann::json whole =
        nlohmann::json::parse(run({"--lot", "100", "--aql", "0.10", "--finite", "--json"}).out);
    EXPECT_TRUE(whole["pa_at_aql"].is_null());
    const nlohmann::json lot =
        nlohmann::json::parse(run({"--lot", "2000", "--aql", "0.65", "--finite", "--json"}).out);
    EXPECT_EQ(lot["model"], "hypergeometric");
    EXPECT_EQ(lot["lot"], 2000);
}

TEST(StandardCommand, BadUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--lot", "2000", "--aql", "1.2"}, "0.010, 0.015, 0.025"},
        {{"--lot", "1", "--aql", "1.0"}, "at least 2"},
        {{"--lot", "2000", "--aql", "1.0", "--level", "IV"}, "S-1"},
        {{"--lot", "2000", "--aql", "1.0", "--inspection", "strict"}, "tightened"},
        {{"--lot", "2000", "--aql", "1.0", "--stages", "3"}, "1, 2 or 7 (single, double or multiple)"},
        {{"--lot", "2000", "--aql", "1.0", "--stages", "triple"}, "--stages triple"},
        // Three plans are not one: refused as with --variables, not cut to the normal plan.
        {{"--lot", "2000", "--aql", "1.0", "--scheme", "--plan-only"},
         "--plan-only: one plan: leave --plan-only or --scheme out"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
