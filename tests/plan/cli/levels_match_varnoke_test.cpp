// Runs the two built programs on the same plans and compares the quality
// levels they print, character for character: varnoke from a batch input
// file, and the "varnoke_levels" of varnoke-plan curve --json, printed as
// varnoke prints them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PlanCase {
    int n;
    int ac;
};

// Closed forms (n = 1, ac = n - 1, ac = 0), ordinary plans, and a plan large
// enough to make the continued fraction print its message.
const std::vector<PlanCase> PLANS = {{1, 0},  {2, 1},    {10, 9},    {100, 0},     {50, 1},        {50, 2},
                                     {80, 7}, {125, 10}, {1000, 25}, {5000, 2500}, {100000, 40000}};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Each plan's three printed levels, in order, as the seven characters of "%7.3lf".
using Levels = std::vector<std::vector<std::string>>;

Levels levels_printed_by_varnoke(const std::string& console) {
    const std::regex level_line(R"(\.\.\.the (AQL|IQL|UQL) is (.{7})%)");
    Levels levels;
    for (auto it = std::sregex_iterator(console.begin(), console.end(), level_line);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1] == "AQL") levels.emplace_back();
        levels.back().push_back((*it)[2]);
    }
    return levels;
}

void add_levels_of_varnoke_plan(const std::string& json, Levels& levels) {
    const nlohmann::json document = nlohmann::json::parse(json);
    for (const nlohmann::json& plan : document.at("plans")) {
        std::vector<std::string> printed;
        for (const char* level : {"aql", "iql", "uql"}) {
            char text[32];
            std::snprintf(text, sizeof text, "%7.3lf", plan.at("varnoke_levels").at(level).get<double>());
            printed.push_back(text);
        }
        levels.push_back(printed);
    }
}

// As many plans as one call of varnoke-plan takes.
constexpr std::size_t PLANS_PER_CALL = 8;

class LevelsMatchVarnoke : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("varnoke_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::string(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(const std::string& command) const {
        return std::system(("cd '" + dir_.string() + "' && " + command).c_str());
    }
    fs::path dir_;
};

TEST_P(LevelsMatchVarnoke, SameLevelsForTheSamePlans) {
    const std::string yield = GetParam();
    {
        // Report name, then n, ac, yield fraction and the reply for each plan.
        std::ofstream batch(dir_ / "plans.inp");
        batch << "plans\n";
        for (std::size_t i = 0; i < PLANS.size(); ++i) {
            batch << PLANS[i].n << '\n'
                  << PLANS[i].ac << '\n'
                  << yield << '\n'
                  << (i + 1 < PLANS.size() ? "y" : "n") << '\n';
        }
    }
    ASSERT_EQ(run("printf 'B\\nplans\\n' | '" VARNOKE_PROGRAM "' > varnoke.console"), 0);

    Levels got;
    for (std::size_t first = 0; first < PLANS.size(); first += PLANS_PER_CALL) {
        std::string arguments;
        for (std::size_t i = first; i < std::min(PLANS.size(), first + PLANS_PER_CALL); ++i)
            arguments += " " + std::to_string(PLANS[i].n) + " " + std::to_string(PLANS[i].ac);
        ASSERT_EQ(run("'" VARNOKE_PLAN_PROGRAM "' curve" + arguments + " --json --yield " + yield +
                      " > plan.json 2>> plan.err"),
                  0);
        add_levels_of_varnoke_plan(read_file(dir_ / "plan.json"), got);
    }

    const Levels expected = levels_printed_by_varnoke(read_file(dir_ / "varnoke.console"));
    ASSERT_EQ(expected.size(), PLANS.size());
    ASSERT_EQ(got.size(), PLANS.size());
    for (std::size_t i = 0; i < PLANS.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "n=" << PLANS[i].n << " ac=" << PLANS[i].ac;
    }
    // The largest plan's messages: on varnoke's console, on varnoke-plan's standard error.
    EXPECT_NE(read_file(dir_ / "varnoke.console").find("ITMAX too small in BETACF."), std::string::npos);
    EXPECT_NE(read_file(dir_ / "plan.err").find("ITMAX too small in BETACF."), std::string::npos);
    // The JSON document carries the same messages as its "notes", one each.
    const nlohmann::json last = nlohmann::json::parse(read_file(dir_ / "plan.json"));
    ASSERT_TRUE(last.contains("notes"));
    const std::string err_text = read_file(dir_ / "plan.err");
    for (const auto& note : last["notes"]) {
        EXPECT_NE(err_text.find("varnoke-plan: " + note.get<std::string>() + "\n"), std::string::npos)
            << note;
    }
    // One message a line, each naming the level and plan it concerns.
    std::istringstream err(read_file(dir_ / "plan.err"));
    for (std::string line; std::getline(err, line);) {
        EXPECT_TRUE(line.starts_with("varnoke-plan: ") &&
                    line.find(" of n=100000, ac=40000: ") != std::string::npos)
            << line;
        EXPECT_EQ(line.find("BETACF."), line.rfind("BETACF.")) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Yields, LevelsMatchVarnoke, ::testing::Values("0.95", "0.75", "0.9", "0.99"),
                         [](const auto& param_info) {
                             std::string name = param_info.param;
                             name.erase(name.find('.'), 1);
                             return "yield_" + name;
                         });

}  // namespace
