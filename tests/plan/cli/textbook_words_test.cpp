// The words a trainee meets on the command line: the consumer's point under
// its textbook names (--uql, --rql, --ltpd), percentages with a percent sign,
// the warning when every quality reads like a fraction, units after every
// percentage, the D that a percent stands for in a lot, the verdict, and the
// standard's notes in its JSON document as in its text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args)
        text += " " + a;
    return text;
}

TEST(ConsumerPoint, EveryNameGivesTheSameAnswerAndTwoNamesAreRefused) {
    const std::vector<std::vector<std::string>> requests = {
        {"assess", "132/3", "--aql", "1", "--beta", "0.1"},
        {"design", "--aql", "1", "--beta", "0.1"},
        {"design", "--aql", "0.65", "--stages", "2", "--lot", "3000"},
    };
    for (const std::vector<std::string>& request : requests) {
        std::vector<std::string> with_uql = request;
        with_uql.insert(with_uql.end(), {"--uql", "5", "--json"});
        const Outcome reference = run(with_uql);
        ASSERT_EQ(reference.err, "") << joined(with_uql);
        for (const char* name : {"--rql", "--ltpd"}) {
            std::vector<std::string> args = request;
            args.insert(args.end(), {name, "5", "--json"});
            SCOPED_TRACE(joined(args));
            const Outcome r = run(args);
            EXPECT_EQ(r.status, reference.status);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, reference.out);
        }
    }
    const Outcome both = run({"assess", "132/3", "--aql", "1", "--uql", "5", "--rql", "6"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err,
              "varnoke-plan: --rql 6: --uql and --rql name the same point, the consumer's: give one (try "
              "--help)\n");
    // Named as typed in the messages about it.
    const Outcome below = run({"design", "--aql", "5", "--rql", "1"});
    EXPECT_EQ(below.err, "varnoke-plan: --aql 5: the producer's point must be below --rql 1 (try --help)\n");
}

TEST(ConsumerPoint, LtpdWithoutAProducersPointStillAsksForLeastInspection) {
    const Outcome least = run({"design", "--ltpd", "5", "--process-average", "1", "--lot", "2000", "--json"});
    ASSERT_EQ(least.status, 0) << least.err;
    const nlohmann::json d = nlohmann::json::parse(least.out);
    EXPECT_EQ(d["ltpd"], 5.0);
    EXPECT_TRUE(d["plans"][0].contains("pa_at_ltpd"));
    // --rql is the same point there.
    const Outcome rql = run({"design", "--rql", "5", "--process-average", "1", "--lot", "2000", "--json"});
    EXPECT_EQ(rql.out, least.out);
    EXPECT_NE(run({"design", "--ltpd", "5"}).err.find("a plan of least inspection needs the lot size"),
              std::string::npos);
    // With --aql it is the consumer's point of a two-point design.
    const Outcome two_point = run({"design", "--aql", "1", "--ltpd", "5", "--beta", "0.1", "--json"});
    ASSERT_EQ(two_point.status, 0) << two_point.err;
    EXPECT_EQ(nlohmann::json::parse(two_point.out)["plans"][0]["label"], "n=132, ac=3");
}

TEST(PercentSign, APercentMayEndInItsSign) {
    const struct {
        std::vector<std::string> with_sign, without;
    } cases[] = {
        {{"assess", "132/3", "--aql", "1%", "--uql", "5 %"}, {"assess", "132/3", "--aql", "1", "--uql", "5"}},
        {{"design", "--ltpd", "5%", "--process-average", "1%", "--lot", "2000"},
         {"design", "--ltpd", "5", "--process-average", "1", "--lot", "2000"}},
        {{"curve", "50/2", "--at", "1%,2.5%,7"}, {"curve", "50/2", "--at", "1,2.5,7"}},
        {{"standard", "--lot", "2000", "--aql", "0.65%"}, {"standard", "--lot", "2000", "--aql", "0.65"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.with_sign));
        const Outcome a = run(c.with_sign);
        const Outcome b = run(c.without);
        EXPECT_NE(a.status, 2) << a.err;
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.err, "");
    }
    // The sign alone, or twice, is no number; the message shows the value as typed.
    EXPECT_EQ(run({"assess", "132/3", "--aql", "%", "--uql", "5"}).err,
              "varnoke-plan: --aql %: the value is empty (try --help)\n");
    EXPECT_EQ(run({"assess", "132/3", "--aql", "1%%", "--uql", "5"}).err,
              "varnoke-plan: --aql 1%%: 1% is not a decimal number (try --help)\n");
}

TEST(PercentOrFraction, QualitiesThatReadAsFractionsAreAnsweredInPercentWithAWarning) {
    const struct {
        std::vector<std::string> args;
        std::string warning;  // empty: none
    } cases[] = {
        {{"design", "--aql", "0.01", "--uql", "0.05", "--beta", "0.10"},
         "varnoke-plan: warning: --aql 0.01 and --uql 0.05 are read as percent (0.01 % and 0.05 %); for the "
         "fractions 0.01 and 0.05, that is 1 % and 5 %, type: varnoke-plan design --aql 1 --uql 5 --beta "
         "0.10\n"},
        {{"assess", "50/2", "--lot", "1000", "--aql", "0.015", "--rql", "0.08"},
         "varnoke-plan: warning: --aql 0.015 and --rql 0.08 are read as percent (0.015 % and 0.08 %); for "
         "the "
         "fractions 0.015 and 0.08, that is 1.5 % and 8 %, type: varnoke-plan assess 50/2 --lot 1000 --aql "
         "1.5 "
         "--rql 8\n"},
        {{"design", "--ltpd", "0.05", "--process-average", "0", "--lot-size", "5000"},
         "varnoke-plan: warning: --ltpd 0.05 is read as percent (0.05 %); for the fraction 0.05, that is 5 "
         "%, "
         "type: varnoke-plan design --ltpd 5 --process-average 0 --lot-size 5000\n"},
        // One quality that cannot be a fraction, or a percent sign, says the values are percent.
        {{"design", "--aql", "0.05", "--uql", "0.5"}, ""},
        {{"design", "--aql", "0.01%", "--uql", "0.05"}, ""},
        {{"assess", "50/2", "--aql", "1", "--uql", "5"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Outcome text = run(c.args);
        EXPECT_NE(text.status, 2) << text.err;
        if (c.warning.empty()) {
            EXPECT_EQ(text.err.find("warning"), std::string::npos) << text.err;
        } else {
            EXPECT_EQ(text.err.substr(0, c.warning.size()), c.warning);
        }
        // The JSON document says it too, in words without options.
        std::vector<std::string> json_args = c.args;
        json_args.push_back("--json");
        const nlohmann::json d = nlohmann::json::parse(run(json_args).out);
        EXPECT_EQ(d.contains("warnings"), !c.warning.empty()) << d.dump();
        if (d.contains("warnings")) {
            const std::string words = d["warnings"][0];
            EXPECT_NE(words.find("read as percent"), std::string::npos) << words;
            EXPECT_EQ(words.find("--"), std::string::npos) << words;
        }
    }
    // The design is for what was typed: 0.01 % and 0.05 %.
    const nlohmann::json d = nlohmann::json::parse(
        run({"design", "--aql", "0.01", "--uql", "0.05", "--beta", "0.10", "--json"}).out);
    EXPECT_EQ(d["plans"][0]["label"], "n=13360, ac=3");
}

TEST(AssessText, EveryPercentageHasItsUnitAndALotSaysWhichDItUses) {
    const Outcome r = run({"assess", "50/2", "--lot", "50", "--aql", "1", "--uql", "5"});
    // 1 % of 50 units is 0.5, which rounds to D = 1, that is 2 %; 5 % is 2.5, D = 3.
    EXPECT_NE(r.out.find("producer's point 1.000 % (in the lot of 50: D = 1, that is 2.000 %): "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("consumer's point 5.000 % (in the lot of 50: D = 3, that is 6.000 %): "),
              std::string::npos)
        << r.out;
    const Outcome exact_d = run({"assess", "50/2", "--lot", "100", "--aql", "2", "--uql", "10"});
    EXPECT_NE(exact_d.out.find(" 2.000 % (in the lot of 100: D = 2): "), std::string::npos) << exact_d.out;

    // The producer's point is named AQL on this line: the levels are named by their probabilities.
    const Outcome binomial = run({"assess", "50/2", "--aql", "1", "--uql", "5"});
    EXPECT_NE(binomial.out.find("  quality at Pa = 0.95: 1.655 %\n"
                                "  quality at Pa = 0.5 (IQL): 5.312 %\n"
                                "  quality at Pa = 0.05: 12.061 %\n"),
              std::string::npos)
        << binomial.out;
    EXPECT_EQ(binomial.out.find("AQL"), std::string::npos) << binomial.out;
    const Outcome poisson = run({"design", "--aql", "1", "--uql", "5", "--poisson"});
    EXPECT_NE(poisson.out.find("producer's point 1.000 per 100 units: "), std::string::npos) << poisson.out;
    EXPECT_NE(poisson.out.find("  quality at Pa = 0.5 (IQL): "), std::string::npos) << poisson.out;
    EXPECT_NE(poisson.out.find(" per 100 units\n"), std::string::npos) << poisson.out;
}

// Above AQL 10 the standard's plans count nonconformities per 100 units, and
// curve --poisson does too: every sentence names that unit, as the levels
// beside it do, never a percent sign (the tables' column heads, percent and
// AOQ %, are words of their own). The figures were checked apart from the
// program: exact Poisson sums, and the switching scheme's chain solved on its own.
TEST(PoissonText, EverySentenceNamesNonconformitiesPer100Units) {
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> says;
        std::vector<const char*> never;
    };
    const std::vector<Case> cases = {
        {{"standard", "--lot", "1000", "--aql", "15"},
         {"  Pa at the AQL of 15.000 per 100 units: 0.99"},
         {"15.000 %"}},
        {{"standard", "--lot", "1000", "--aql", "15", "--scheme-oc", "--at", "20"},
         {"  scheme     AQL 18.349 per 100 units, IQL 23.690 per 100 units, UQL 33.365 per 100 units\n",
          "  normal     AQL 18.617 per 100 units, IQL 27.084 per 100 units, UQL 37.801 per 100 units\n",
          "(Pa at least 0.95 at 18.349 per 100 units, at most 0.05 at 33.365 per 100 units):",
          "  reduced    AQL 19.278 per 100 units, IQL 33.339 per 100 units, UQL 53.007 per 100 units\n"},
         {"18.349 %", "18.617 %", "33.365 %", "19.278 %"}},
        {{"curve", "50/1", "--poisson", "--lot-size", "1000", "--at", "1"},
         {"AOQL of n=50, ac=1: 1.596 per 100 units at 3.236 per 100 units\n"},
         {"1.596 %", "3.236 %"}},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        ASSERT_EQ(r.status, 0) << joined(c.args) << "\n" << r.err;
        for (const char* line : c.says)
            EXPECT_NE(r.out.find(line), std::string::npos) << joined(c.args) << "\n" << line << "\n" << r.out;
        for (const char* wrong : c.never)
            EXPECT_EQ(r.out.find(wrong), std::string::npos) << joined(c.args) << "\n"
                                                            << wrong << "\n"
                                                            << r.out;
    }
    // The binomial model keeps its percent signs.
    const Outcome binomial = run({"standard", "--lot", "1000", "--aql", "1"});
    EXPECT_NE(binomial.out.find("  Pa at the AQL of 1.000 %: 0.9534\n"), std::string::npos) << binomial.out;
}

TEST(StandardJson, CarriesTheNotesTheTextPrints) {
    const Outcome json =
        run({"standard", "--lot", "2000", "--aql", "0.65", "--inspection", "reduced", "--json"});
    const nlohmann::json d = nlohmann::json::parse(json.out);
    ASSERT_EQ(d["table_notes"].size(), 1u);
    EXPECT_EQ(d["table_notes"][0],
              "With more than 1 and fewer than 3 nonconforming the lot is accepted, but normal inspection is "
              "reinstated; the levels count acceptance at <= 1 only.");
    const Outcome arrow = run({"standard", "--lot", "100", "--aql", "0.10", "--json"});
    const nlohmann::json a = nlohmann::json::parse(arrow.out);
    const Outcome arrow_text = run({"standard", "--lot", "100", "--aql", "0.10"});
    ASSERT_FALSE(a["table_notes"].empty());
    for (const auto& note : a["table_notes"])
        EXPECT_NE(arrow_text.out.find("  " + note.get<std::string>() + "\n"), std::string::npos) << note;
    EXPECT_TRUE(nlohmann::json::parse(
                    run({"standard", "--lot", "2000", "--aql", "0.65", "--json"}).out)["table_notes"]
                    .empty());
}

}  // namespace
}  // namespace varnoke::plan
