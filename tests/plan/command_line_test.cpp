// The command line: bad usage in all its forms gives one line on the error
// stream and exit status 2; good usage gives the options it names.
#include "plan/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_streams.hpp"

namespace varnoke::plan {
namespace {

using varnoke::testing::OutputText;

struct Parsed {
    CommandLine line;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "varnoke-plan");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    OutputText out;
    OutputText err;
    Parsed p;
    p.line = parse_command_line(static_cast<int>(argv.size()), argv.data(), out.stream(), err.stream());
    p.out = out.text();
    p.err = err.text();
    return p;
}

TEST(CommandLine, BadUsageIsOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string names;  // a part of the message that says what is wrong
    } cases[] = {
        {{}, "a command is required"},
        {{"plot"}, "plot"},
        {{"curve"}, "at least one plan"},
        {{"curve", "50"}, "pairs"},
        {{"curve", "50", "2", "80"}, "pairs"},
        {{"curve", "0", "0"}, "sample size 0"},
        {{"curve", "100001", "3"}, "100000"},
        {{"curve", "50", "50"}, "accept number 50"},
        {{"curve", "50", "-1"}, "-1"},
        {{"curve", "50", "two"}, "two"},
        {{"curve", "50", "2.5"}, "2.5"},
        {{"curve", "50", "2", "--yield", "0.7"}, "--yield"},
        {{"curve", "50", "2", "--yield", "1"}, "--yield"},
        {{"curve", "50", "2", "--svg"}, "--svg"},
        {{"curve", "50", "2", "--colour"}, "--colour"},
        {{"design", "--uql", "15"}, "--aql"},
        {{"design", "--aql", "5"}, "--uql"},
        {{"design", "--aql", "15", "--uql", "5"}, "below --uql"},
        {{"design", "--aql", "5", "--uql", "5"}, "below --uql"},
        {{"design", "--aql", "0", "--uql", "5"}, "--aql 0"},
        {{"design", "--aql", "-1", "--uql", "5"}, "--aql"},
        {{"design", "--aql", "5", "--uql", "100"}, "--uql 100"},
        {{"design", "--aql", "nan", "--uql", "15"}, "--aql nan"},
        {{"design", "--aql", "5", "--uql", "15", "--alpha", "0"}, "--alpha 0"},
        {{"design", "--aql", "5", "--uql", "15", "--alpha", "0.5"}, "--alpha 0.5"},
        {{"design", "--aql", "5", "--uql", "15", "--beta", "0.6"}, "--beta 0.6"},
        {{"design", "--aql", "5", "--uql", "15", "--yield", "0.5"}, "--yield 0.5"},
        {{"design", "--aql", "5", "--uql", "15", "--yield", "1"}, "--yield 1"},
        {{"design", "--aql", "5", "--uql", "15", "--yield", "0.9", "--beta", "0.1"}, "excludes"},
        {{"design", "--aql", "five", "--uql", "15"}, "five"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += " " + a;
        SCOPED_TRACE(joined);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.line.command, CommandLine::Command::finished);
        EXPECT_EQ(p.line.exit_status, EXIT_USAGE);
        EXPECT_EQ(p.out, "");
        ASSERT_FALSE(p.err.empty());
        EXPECT_TRUE(p.err.starts_with("varnoke-plan: ")) << p.err;
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;  // one line, ended
        EXPECT_NE(p.err.find(c.names), std::string::npos) << p.err;
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"curve", "--help"}, {"design", "--help"}}) {
        const Parsed p = parse(args);
        EXPECT_EQ(p.line.command, CommandLine::Command::finished);
        EXPECT_EQ(p.line.exit_status, 0);
        EXPECT_EQ(p.err, "");
        EXPECT_NE(p.out.find("Usage: varnoke-plan"), std::string::npos) << p.out;
    }
    EXPECT_NE(parse({"design", "--help"}).out.find("--alpha"), std::string::npos);
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.line.exit_status, 0);
    EXPECT_EQ(version.out, "varnoke-plan " VARNOKE_VERSION "\n");
}

TEST(CommandLine, CurveOptions) {
    const Parsed p = parse({"curve", "50", "2", "80", "7", "--yield", "0.9", "--svg", "oc.svg", "--csv"});
    ASSERT_EQ(p.line.command, CommandLine::Command::curve) << p.err;
    ASSERT_EQ(p.line.curve.plans.size(), 2u);
    EXPECT_EQ(p.line.curve.plans[1].n, 80);
    EXPECT_EQ(p.line.curve.plans[1].ac, 7);
    EXPECT_EQ(p.line.curve.yield_fraction, 0.9);
    EXPECT_EQ(p.line.curve.svg_file, "oc.svg");
    EXPECT_TRUE(p.line.curve.csv);

    const Parsed defaults = parse({"curve", "1", "0"});
    ASSERT_EQ(defaults.line.command, CommandLine::Command::curve);
    EXPECT_EQ(defaults.line.curve.yield_fraction, 0.95);
    EXPECT_EQ(defaults.line.curve.svg_file, "");
    EXPECT_FALSE(defaults.line.curve.csv);
}

TEST(CommandLine, DesignRisksFromTheYieldOrEachOnItsOwn) {
    const struct {
        std::vector<std::string> extra;
        double alpha, beta;
    } cases[] = {
        {{}, 1.0 - 0.95, 1.0 - 0.95},
        {{"--yield", "0.9"}, 1.0 - 0.9, 1.0 - 0.9},
        {{"--alpha", "0.02", "--beta", "0.15"}, 0.02, 0.15},
        {{"--alpha", "0.02"}, 0.02, 1.0 - 0.95},
        {{"--beta", "0.1"}, 1.0 - 0.95, 0.1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"design", "--aql", "1", "--uql", "5"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Parsed p = parse(args);
        ASSERT_EQ(p.line.command, CommandLine::Command::design) << p.err;
        EXPECT_EQ(p.line.design.aql_percent, 1.0);
        EXPECT_EQ(p.line.design.uql_percent, 5.0);
        EXPECT_EQ(p.line.design.alpha, c.alpha);
        EXPECT_EQ(p.line.design.beta, c.beta);
    }
}

}  // namespace
}  // namespace varnoke::plan
