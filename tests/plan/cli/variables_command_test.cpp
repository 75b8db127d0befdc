// `varnoke-plan variables` as a whole, in process: bad usage in its forms
// (status 2, one line), the decision from files of every kind (bad data
// included, each with its message and status), and the results of curve,
// assess, design and decide against the numerics and the published values.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "numerics/exact/variables/k_method.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"
#include "numerics/exact/variables/two_limits.hpp"
#include "support/companion_run.hpp"

namespace varnoke::plan {
namespace {

using Outcome = varnoke::testing::CompanionOutcome;

Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), "variables");
    return varnoke::testing::run_companion(std::move(args));
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args)
        text += " [" + a + "]";
    return text;
}

nlohmann::json json_of(std::vector<std::string> args, int status = 0) {
    args.push_back("--json");
    const Outcome r = run(args);
    EXPECT_EQ(r.status, status) << joined(args) << "\n" << r.err;
    return nlohmann::json::parse(r.out);
}

// A file of measurements in a directory of its own, removed afterwards.
class DataFile {
public:
    explicit DataFile(const std::string& text, const std::string& name = "lot.txt") {
        directory_ = std::filesystem::temp_directory_path() /
                     ("varnoke-variables-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(directory_);
        path_ = (directory_ / name).string();
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~DataFile() { std::filesystem::remove_all(directory_); }
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path directory_;
    std::string path_;
};

void expect_one_line(const Outcome& r, int status, const std::string& names) {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_TRUE(r.err.starts_with("varnoke-plan: ")) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
}

TEST(VariablesCommandLine, BadUsageIsOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string names;
    } cases[] = {
        {{}, "a variables command is required: curve, assess, design or decide"},
        {{"plot"}, "plot"},
        {{"curve"}, "a plan is required"},
        {{"curve", "44,x"}, "plan 44,x: k x is not a decimal number"},
        {{"curve", "44,1.3e"}, "plan 44,1.3e: k 1.3e is not a decimal number"},
        {{"curve", "44,nan"}, "plan 44,nan: k nan is not a decimal number"},
        {{"curve", "44,"}, "plan 44,: a plan by variables is n,k"},
        {{"curve", ",1.3"}, "plan ,1.3: a plan by variables is n,k"},
        {{"curve", "44,1.3,2"}, "plan 44,1.3,2: a plan by variables is n,k"},
        {{"curve", "1,1.3"}, "plan 1,1.3: a plan by variables takes at least 2 measurements"},
        {{"curve", "0,1.3"}, "plan 0,1.3: a plan by variables takes at least 2 measurements"},
        {{"curve", "100001,2"}, "plan 100001,2: a plan by variables takes at most 100000 measurements"},
        {{"curve", "4.5,1.3"}, "plan 4.5,1.3: sample size 4.5 is not a whole decimal number"},
        {{"curve", "44,21"}, "plan 44,21: k lies outside -20 ... 20"},
        {{"curve", "44"},
         "plan 44: a plan by variables is n,k (for example 44,1.311); written n alone it needs its M"},
        {{"curve", "44,1.3", "--m", "3"},
         "--m 3: every plan has its k; a plan given by its M is written n alone"},
        {{"curve", "44", "--m", "0"}, "--m 0: the percent is outside (0, 100)"},
        {{"curve", "44", "--m", "100"}, "--m 100: the percent is outside (0, 100)"},
        {{"curve", "44", "--m", "-1"}, "--m"},
        {{"curve", "44", "--m", "1e-300", "--known-sigma"},
         "--m 1e-300: the plan's k would lie outside -20 ... 20"},
        {{"curve", "44,1.3", "--limits", "3"}, "--limits 3: the number of limits is 1 or 2"},
        {{"curve", "44,1.3", "--limits", ""}, "--limits: the value is empty"},
        {{"curve", "44,1.3", "--split", "0.3"}, "--split 0.3: --split goes with two limits (--limits 2)"},
        {{"curve", "44,1.3", "--limits", "2", "--split", "1.5"},
         "--split 1.5: the share of the nonconforming"},
        {{"curve", "2,1.3", "--limits", "2"}, "plan 2,1.3: with sigma unknown the M-method needs at least 3"},
        {{"curve", "2", "--m", "5"}, "plan 2: with sigma unknown the M-method needs at least 3"},
        {{"curve", "20", "--limits", "2", "--m-lower", "1"},
         "--m-lower 1: --m-lower and --m-upper go together"},
        {{"curve", "20", "--m-lower", "1", "--m-upper", "5"}, "separate M's go with two limits"},
        {{"curve", "20,1.3", "--limits", "2", "--m-lower", "1", "--m-upper", "5"},
         "a plan is written n alone"},
        {{"curve", "20", "--limits", "2", "--m", "2", "--m-lower", "1", "--m-upper", "5"},
         "separate M's exclude --m"},
        {{"curve", "44,1.3", "--yield", "0.5"}, "--yield 0.5: the yield fraction is outside (0.5, 1)"},
        {{"curve", "44,1.3", "--at", "101"}, "--at 101: every percent must lie in 0 ... 100"},
        {{"curve", "44,1.3", "--at", "1,,2"}, "--at 1,,2: an empty item"},
        {{"curve", "44,1.3", "--lot-size", "43"},
         "--lot-size 43: plan n=44, k=1.3 takes 44 units, more than the lot"},
        {{"curve", "44,1.3", "--svg-aoq", "a.svg"},
         "--svg-aoq a.svg: rectifying inspection needs the lot size"},
        {{"curve", "44,1.3", "--svg", ""}, "--svg: the value is empty"},
        {{"curve", "44,1.3", "--attribute", "77"}, "--attribute 77"},
        {{"curve", "44,1.3", "--attribute", "77/7", "--lot-size", "50"},
         "--lot-size 50: plan n=77, ac=7 takes 77"},
        {{"curve", "44,1.3", "--csv", "--json"}, "excludes"},
        {{"curve", "2,1", "3,1", "4,1", "5,1", "6,1", "7,1", "8,1", "9,1", "10,1"}, "at most 8 plans"},
        {{"assess", "--aql", "1", "--uql", "5"}, "a plan is required"},
        {{"assess", "44,1.3", "24,1.3", "--aql", "1", "--uql", "5"}, "one plan only"},
        {{"assess", "44,1.3", "--aql", "5", "--uql", "1"},
         "--aql 5: the producer's point must be below --uql 1"},
        {{"assess", "44,1.3", "--uql", "5"}, "--aql"},
        {{"design", "--aql", "5", "--uql", "15", "--m", "3"}, "--m"},
        {{"design", "--aql", "5", "--uql", "15", "--alpha", "0.5"},
         "--alpha 0.5: the risk is outside (0, 0.5)"},
        {{"design", "--aql", "5", "--uql", "15", "--split", "0.2"}, "--split goes with two limits"},
        {{"decide", "24,1.309", "--mean", "1.5", "--sd", "1"},
         "a limit is required: --lower L, --upper U, or both"},
        {{"decide", "24,1.309", "--mean", "1.5", "--lower", "0.1"},
         "--mean 1.5: with sigma unknown --mean needs --sd S"},
        {{"decide", "24,1.309", "--lower", "0.1"},
         "the measurements are required: a file, - for standard input"},
        {{"decide", "24,1.309", "--sd", "1", "--lower", "0.1"}, "--sd 1: --sd goes with --mean"},
        {{"decide", "24,1.309", "--mean", "1", "--sd", "1", "--lower", "3", "--upper", "2"},
         "--lower 3: the lower limit must be below --upper 2"},
        {{"decide", "24,1.309", "--mean", "1", "--sd", "1", "--lower", "2", "--upper", "2"}, "--lower 2"},
        {{"decide", "24,1.309", "--mean", "1", "--sd", "-1", "--lower", "0"},
         "--sd -1: the standard deviation must"},
        {{"decide", "24,1.309", "--mean", "1", "--sigma", "0", "--lower", "0"},
         "--sigma 0: the known sigma must be above 0"},
        {{"decide", "24,1.309", "--mean", "x", "--sd", "1", "--lower", "0"},
         "--mean x: x is not a decimal number"},
        {{"decide", "24,1.309", "--mean", "1", "--sd", "1", "--lower", "inf"}, "--lower inf"},
        {{"decide", "24,1.309", "--mean", "1", "--sd", "1", "--lower", "0", "--column", "2"},
         "--column 2: --column goes with a CSV file"},
        {{"decide", "24", "--mean", "1", "--sd", "1", "--lower", "0"}, "plan 24: a plan by variables is n,k"},
        {{"decide", "24", "--mean", "1", "--sd", "1", "--lower", "0", "--m", "120"},
         "--m 120: the percent is outside"},
        {{"decide", "24", "--mean", "1", "--sd", "1", "--lower", "0", "--m-lower", "1", "--m-upper", "2"},
         "separate M's go with two limits: give --lower and --upper"},
        {{"decide", "24,x", "--mean", "1", "--sd", "1", "--lower", "0"},
         "plan 24,x: k x is not a decimal number"},
        {{"decide", "2,1", "--mean", "1", "--sd", "1", "--lower", "0", "--upper", "3"},
         "with sigma unknown the M-method needs at least 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        expect_one_line(run(c.args), 2, c.names);
    }
}

// The decision from a file: good files of every form, and bad data, each
// with its status and its one line (the file and the line named).
TEST(VariablesDecide, FromFilesOfEveryKind) {
    const struct {
        std::string text;
        std::vector<std::string> options;  // after the plan and the file
        int status;
        std::string says;  // on standard output (status 0, 3) or standard error (2)
    } cases[] = {
        // MIL-STD-414 Section B data: mean 195, s = 8.803408, Q_U 1.590293, p^U 2.182 %.
        {"197\n188\n184\n205\n201\n", {"--upper", "209"}, 0, "Decision: ACCEPT (Q_U = 1.590293 >= k = 1.5)"},
        {"197\n188\n184\n205\n201\n", {"--upper", "205"}, 3, "Decision: REJECT (Q_U = 1.135924 < k = 1.5)"},
        {"197\r\n188\r\n184\r\n205\r\n201\r\n", {"--upper", "209"}, 0, "Q_U = (U - mean)/s = 1.590293"},
        {"part,size\np1,197\np2,188\np3,184\np4,205\np5,201\n",
         {"--upper", "209", "--column", "size"},
         0,
         "Q_U = (U - mean)/s = 1.590293"},
        {"p1;197\n", {"--upper", "209"}, 2, "lot.txt: line 1: \"p1;197\" is not a number"},
        {"197\n188\n184\n205\n201\n",
         {"--upper", "209", "--lower", "180", "--m", "3"},
         2,
         "--m 3: every plan has its k"},
        {"", {"--upper", "209"}, 2, "lot.txt: holds no measurements"},
        {"197\n", {"--upper", "209"}, 2, "lot.txt: holds 1 measurement; a lot needs at least 2"},
        {"197\n188\n184\n205\n",
         {"--upper", "209"},
         2,
         "lot.txt: the lot has 4 measurements, the plan n=5, k=1.5 takes 5"},
        {"197\n188\n184\n205\n201\n200\n", {"--upper", "209"}, 2, "the lot has 6 measurements"},
        {"197\n188\nNaN\n205\n201\n",
         {"--upper", "209"},
         2,
         "lot.txt: line 3: \"NaN\" is not a number (NaN and infinity"},
        {"197\n188\n184 mm\n205\n201\n",
         {"--upper", "209"},
         2,
         "lot.txt: line 3: \"184 mm\" is not a number"},
        {"197\n188\n1e400\n205\n201\n", {"--upper", "209"}, 2, "lot.txt: line 3: \"1e400\" is out of range"},
        {"197\n188\n184\n205\n201\n",
         {"--upper", "209", "--column", "size"},
         2,
         "--column size: the first line"},
        {"197\n188\n184\n205\n201\n",
         {"--upper", "209", "--mean", "195"},
         2,
         "--mean 195: the measurements come from"},
        {"197\n188\n184\n205\n201\n", {"--upper", "209", "--sd", "8"}, 2, "--sd 8: --sd goes with --mean"},
        // All values equal: s = 0, handled and said, not a division by zero.
        {"200\n200\n200\n200\n200\n", {"--upper", "209"}, 0, "all measurements are equal, so s = 0"},
        {"209\n209\n209\n209\n209\n", {"--upper", "209"}, 3, "Decision: REJECT (Q_U = 0.000000 < k = 1.5)"},
        {"210\n210\n210\n210\n210\n", {"--upper", "209"}, 3, "Q_U = (U - mean)/s = -infinity"},
        // sigma known: s shown, not used.
        {"197\n188\n184\n205\n201\n",
         {"--upper", "209", "--sigma", "9"},
         0,
         "Sigma known: 9 (the indices use it; s is shown, not used)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + joined(c.options));
        const DataFile file(c.text);
        std::vector<std::string> args{"decide", "5,1.5", file.path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = run(args);
        if (c.status == 2) {
            expect_one_line(r, 2, c.says);
            continue;
        }
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    const Outcome missing = run({"decide", "5,1.5", "/nonexistent/lot.txt", "--upper", "209"});
    expect_one_line(missing, 2, "cannot read /nonexistent/lot.txt: No such file or directory");
}

// JASP acceptance-sampling module 0.96.4, test-DecideVariableLots.R
// (Sec. 1.1, 2.1, 6.1) and Minitab's camera lenses, from their summaries,
// as JSON.
TEST(VariablesDecide, ReproducesPublishedDecisionsAsJson) {
    const nlohmann::json d2 = json_of({"decide", "24,1.309", "--mean", "1.5", "--sd", "1", "--lower", "0.1"});
    EXPECT_EQ(d2.at("decision"), "accept");
    EXPECT_EQ(d2.at("rule"), "k-method");
    EXPECT_NEAR(d2.at("q_lower").get<double>(), 1.4, 1e-12);
    EXPECT_TRUE(d2.at("q_upper").is_null());
    EXPECT_TRUE(d2.at("p_upper").is_null());
    EXPECT_EQ(d2.at("n"), 24);
    EXPECT_EQ(d2.at("sigma"), "unknown");
    EXPECT_NEAR(d2.at("p_lower").get<double>(),
                100.0 * exact::estimated_fraction(1.4, 24, exact::Sigma::unknown), 1e-12);
    const nlohmann::json d4 =
        json_of({"decide", "125,2.5", "--mean", "172.3", "--sd", "23.7", "--upper", "230"}, 3);
    EXPECT_EQ(d4.at("decision"), "reject");
    EXPECT_NEAR(d4.at("q_upper").get<double>(), 2.435, 5e-4);
    const nlohmann::json d12 = json_of(
        {"decide", "100,1.309", "--mean", "2.033", "--sd", "1.532", "--lower", "0", "--upper", "6"}, 3);
    EXPECT_EQ(d12.at("rule"), "M-method");
    EXPECT_NEAR(d12.at("p_lower").get<double>(), 9.183, 5e-4);
    EXPECT_NEAR(d12.at("p_upper").get<double>(), 0.429, 5e-4);
    EXPECT_NEAR(d12.at("m").get<double>(), 9.487, 5e-4);
    EXPECT_EQ(d12.at("decision"), "reject");
    const nlohmann::json lenses = json_of({"decide", "259,3.44914", "--mean", "0.403108", "--sd", "0.0469204",
                                           "--lower", "0.395", "--upper", "0.415"},
                                          3);
    EXPECT_NEAR(lenses.at("msd").get<double>(), 0.0027595, 5e-8);
    EXPECT_NEAR(lenses.at("q_lower").get<double>(), 0.172803, 1.1e-5);
    const nlohmann::json known =
        json_of({"decide", "24,1.309", "--mean", "1.5", "--sd", "1", "--sigma", "2.4", "--lower", "0.5"}, 3);
    EXPECT_NEAR(known.at("q_lower").get<double>(), 1.0 / 2.4, 1e-12);
    EXPECT_EQ(known.at("sd"), 1.0);
    EXPECT_EQ(known.at("sigma_value"), 2.4);
}

// The OC in the JSON is the numerics' at the same plan and quality, for one
// limit and for two; a plan given by its M is the plan of that k.
TEST(VariablesCurve, JsonHoldsTheExactOc) {
    const nlohmann::json one = json_of({"curve", "44,1.311", "24,1.309", "--at", "5,10,15"});
    EXPECT_EQ(one.at("sigma"), "unknown");
    EXPECT_EQ(one.at("limits"), 1);
    ASSERT_EQ(one.at("plans").size(), 2u);
    const nlohmann::json& plan = one.at("plans")[0];
    EXPECT_EQ(plan.at("n"), 44);
    EXPECT_EQ(plan.at("k"), 1.311);
    EXPECT_DOUBLE_EQ(plan.at("m").get<double>(),
                     100.0 * exact::maximum_fraction(exact::VariablesPlan{44, 1.311, exact::Sigma::unknown}));
    ASSERT_EQ(plan.at("points").size(), 3u);
    EXPECT_EQ(plan.at("points")[2].at("percent"), 15.0);
    EXPECT_NEAR(plan.at("points")[2].at("pa").get<double>(), 0.09724,
                5e-6);  // research/values/variables.md, V2
    for (const char* level : {"aql", "iql", "uql"})
        EXPECT_TRUE(plan.at("levels").at(level).is_number());
    EXPECT_NEAR(plan.at("levels").at("aql").get<double>(), 4.999, 5e-4);

    const double m = 100.0 * exact::maximum_fraction(exact::VariablesPlan{44, 1.311, exact::Sigma::unknown});
    char m_text[40];
    std::snprintf(m_text, sizeof m_text, "%.17g", m);
    const nlohmann::json by_m = json_of({"curve", "44", "--m", m_text, "--at", "5,10,15"});
    EXPECT_NEAR(by_m.at("plans")[0].at("k").get<double>(), 1.311, 1e-12);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(by_m.at("plans")[0].at("points")[i].at("pa").get<double>(),
                    plan.at("points")[i].at("pa").get<double>(), 1e-12);

    const nlohmann::json two =
        json_of({"curve", "44,1.311", "--limits", "2", "--split", "0.8", "--at", "10"});
    EXPECT_EQ(two.at("limits"), 2);
    EXPECT_EQ(two.at("split"), 0.8);
    const double pa =
        exact::two_limit_pa(44, exact::Sigma::unknown, exact::single_m_rule(m / 100.0), 0.02, 0.08);
    EXPECT_NEAR(two.at("plans")[0].at("points")[0].at("pa").get<double>(), pa, 1e-15);
    EXPECT_DOUBLE_EQ(
        two.at("plans")[0].at("msd_over_range").get<double>(),
        exact::maximum_standard_deviation(44, exact::Sigma::unknown, exact::single_m_rule(m / 100.0)));
}

// The grid's level rows are named in the JSON points as in the text's table,
// at the qualities of the levels themselves; the other rows have no name.
TEST(VariablesCurve, JsonNamesTheLevelRows) {
    const nlohmann::json doc = json_of({"curve", "44,1.311", "--attribute", "77/7"});
    std::vector<std::pair<std::string, double>> named;
    for (const auto& point : doc.at("plans")[0].at("points")) {
        if (point.contains("level")) named.emplace_back(point.at("level"), point.at("percent"));
    }
    ASSERT_EQ(named.size(), 6u);
    const nlohmann::json& levels = doc.at("plans")[0].at("levels");
    const nlohmann::json& attribute = doc.at("attribute_plans")[0].at("levels");
    const std::vector<std::pair<std::string, double>> expected{
        {"AQL of n=44, k=1.311", levels.at("aql")}, {"AQL of n=77, ac=7", attribute.at("aql")},
        {"IQL of n=44, k=1.311", levels.at("iql")}, {"IQL of n=77, ac=7", attribute.at("iql")},
        {"UQL of n=77, ac=7", attribute.at("uql")}, {"UQL of n=44, k=1.311", levels.at("uql")}};
    EXPECT_EQ(named, expected);
    // The document kept in a name: a range-for over a part of a temporary reads freed memory.
    const nlohmann::json at_grid = json_of({"curve", "44,1.311", "--at", "5,10"});
    for (const auto& point : at_grid.at("plans")[0].at("points"))
        EXPECT_FALSE(point.contains("level"));
}

TEST(VariablesCurve, RectifyingAndAttributePlansBeside) {
    const nlohmann::json doc = json_of({"curve", "104,3.5575", "--known-sigma", "--lot-size", "2500",
                                        "--attribute", "77/7", "--at", "0.01,0.03"});
    EXPECT_EQ(doc.at("lot_size"), 2500);
    const nlohmann::json& point = doc.at("plans")[0].at("points")[0];
    const double pa = point.at("pa").get<double>();
    EXPECT_NEAR(point.at("aoq").get<double>(), pa * 0.01 * 2396.0 / 2500.0, 1e-15);
    EXPECT_NEAR(point.at("ati").get<double>(), 104.0 + (1.0 - pa) * 2396.0, 1e-9);
    EXPECT_NEAR(point.at("aoq").get<double>() * 1e4, 91.1, 0.05);  // Minitab: 91.1 ppm at 100 ppm
    EXPECT_TRUE(doc.at("plans")[0].at("aoql").at("percent").is_number());
    ASSERT_EQ(doc.at("attribute_plans").size(), 1u);
    EXPECT_EQ(doc.at("attribute_plans")[0].at("label"), "n=77, ac=7");
    EXPECT_TRUE(doc.at("attribute_plans")[0].at("points")[0].contains("aoq"));
}

// Far beyond the UQL the OC is 0, not a tiny negative number: the lot is then
// inspected whole (ATI = N) and nothing passes uninspected (AOQ = 0).
TEST(VariablesCurve, RectifyingFarBeyondTheUql) {
    const nlohmann::json doc = json_of({"curve", "50,3", "--lot-size", "1000", "--at", "67.6,67.7"});
    for (const nlohmann::json& point : doc.at("plans")[0].at("points")) {
        SCOPED_TRACE(point.dump());
        ASSERT_TRUE(point.at("pa").is_number());
        EXPECT_GE(point.at("pa").get<double>(), 0.0);
        EXPECT_LT(point.at("pa").get<double>(), 1e-30);
        ASSERT_TRUE(point.at("aoq").is_number());
        EXPECT_NEAR(point.at("aoq").get<double>(), 0.0, 1e-30);
        ASSERT_TRUE(point.at("ati").is_number());
        EXPECT_NEAR(point.at("ati").get<double>(), 1000.0, 1e-9);
    }
}

TEST(VariablesCurve, TextAndCsv) {
    const Outcome text = run({"curve", "44,1.311", "--attribute", "77/7"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("n=44, k=1.311   9.400   4.999"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("n=77, ac=7"), std::string::npos);
    EXPECT_NE(text.out.find("UQL of n=44, k=1.311"), std::string::npos);
    const Outcome csv = run({"curve", "44,1.311", "--at", "5,15", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "percent_nonconforming,\"n=44, k=1.311\",level");
    EXPECT_NE(csv.out.find("\n15,0.0972"), std::string::npos) << csv.out;
}

// Assess says with status 3 that a plan misses a point: 44,1.311 accepts
// 0.94997 at 5 %, just under 0.95 (the rounded plan of the published table).
TEST(VariablesAssess, StatusAndJson) {
    const std::vector<std::string> points{"--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"};
    std::vector<std::string> args{"assess", "44,1.311"};
    args.insert(args.end(), points.begin(), points.end());
    const nlohmann::json doc = json_of(args, 3);
    EXPECT_EQ(doc.at("meets").at("aql"), false);
    EXPECT_EQ(doc.at("meets").at("uql"), true);
    EXPECT_NEAR(doc.at("pa_at_aql").get<double>(), 0.94997, 5e-6);
    EXPECT_EQ(doc.at("plans")[0].at("points").size(), 2u);
    args[1] = "44,1.3109";
    EXPECT_EQ(run(args).status, 0);
    const Outcome text = run(args);
    EXPECT_NE(text.out.find("The plan meets both points."), std::string::npos);
}

// The verdict names the point a plan misses, as assess says it of attribute plans.
TEST(VariablesAssess, VerdictNamesThePointMissed) {
    const struct {
        std::string plan;
        int status;
        std::string verdict;
    } cases[] = {
        {"44,1.3109", 0, "The plan meets both points."},
        {"44,1.311", 3, "The plan does not meet the producer's point."},
        {"44,1.2", 3, "The plan does not meet the consumer's point."},
        {"5,1.3", 3, "The plan meets neither point."},
    };
    for (const auto& c : cases) {
        const Outcome text = run({"assess", c.plan, "--aql", "5", "--uql", "15", "--beta", "0.1"});
        EXPECT_EQ(text.status, c.status) << c.plan;
        EXPECT_NE(text.out.find("\n\n" + c.verdict + "\n"), std::string::npos) << text.out;
    }
}

// The published designs through the command: 5 % against 15 %, alpha 0.05,
// beta 0.10 (see the numerics' design test for the sources).
TEST(VariablesDesign, ReproducesPublishedDesignsWithTheFormulaPlan) {
    const std::vector<std::string> points{"--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"};
    std::vector<std::string> known{"design", "--known-sigma"};
    known.insert(known.end(), points.begin(), points.end());
    const nlohmann::json k = json_of(known);
    EXPECT_EQ(k.at("n"), 24);
    EXPECT_NEAR(k.at("k_range")[0].get<double>(), 1.2980, 5e-5);
    EXPECT_NEAR(k.at("k_range")[1].get<double>(), 1.3091, 5e-5);
    EXPECT_EQ(k.at("k"), k.at("k_range")[1]);
    EXPECT_EQ(k.at("formula_plan").at("n"), 24);
    std::vector<std::string> unknown{"design"};
    unknown.insert(unknown.end(), points.begin(), points.end());
    const nlohmann::json u = json_of(unknown);
    EXPECT_EQ(u.at("n"), 44);
    EXPECT_NEAR(u.at("k_range")[0].get<double>(), 1.3074, 5e-5);
    EXPECT_NEAR(u.at("k_range")[1].get<double>(), 1.3109, 5e-5);
    EXPECT_NEAR(u.at("pa_at_aql").get<double>(), 0.95, 1e-12);
    EXPECT_EQ(u.at("meets"), nlohmann::json({{"aql", true}, {"uql", true}}));
    // The formula plan: n = 42.77 -> 43, k = 1.302877; it misses the consumer's point.
    const nlohmann::json& f = u.at("formula_plan");
    EXPECT_EQ(f.at("n"), 43);
    EXPECT_NEAR(f.at("n_raw").get<double>(), 42.7699, 1e-4);
    EXPECT_NEAR(f.at("k").get<double>(), 1.302877, 5e-7);
    EXPECT_EQ(f.at("meets").at("uql"), false);
    EXPECT_NEAR(
        f.at("pa_at_uql").get<double>(),
        exact::one_limit_pa(exact::VariablesPlan{43, f.at("k").get<double>(), exact::Sigma::unknown}, 0.15),
        1e-15);
    // Beyond the largest sample: status 1, one line.
    expect_one_line(run({"design", "--aql", "1", "--uql", "1.001"}), 1,
                    "no plan by variables of at most 100000 measurements meets both points");
}

}  // namespace
}  // namespace varnoke::plan
