// The two subcommands in process: what goes to standard output, what to
// standard error, and the picture.
#include "plan/commands.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/memory_streams.hpp"

namespace varnoke::plan {
namespace {

using varnoke::testing::OutputText;

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

CurveOptions curve_of(std::vector<Plan> plans) {
    CurveOptions options;
    options.plans = std::move(plans);
    return options;
}

// n = 100000 with ac = 40000 drives the incomplete beta's continued fraction
// to its iteration limit; its message must reach standard error as a line
// that names the level, and nothing of it the table or the CSV.
TEST(RunCurve, MessagesOfTheNumericsGoToStandardErrorOnly) {
    for (const bool csv : {false, true}) {
        CurveOptions options = curve_of({{50, 2}, {100000, 40000}});
        options.csv = csv;
        OutputText out;
        OutputText err;
        ASSERT_EQ(run_curve(options, out.stream(), err.stream()), 0);
        EXPECT_EQ(out.text().find("BETACF"), std::string::npos);
        EXPECT_EQ(out.text().find("BETAI"), std::string::npos);
        const std::vector<std::string> err_lines = lines_of(err.text());
        ASSERT_FALSE(err_lines.empty());
        for (const std::string& line : err_lines) {
            EXPECT_TRUE(line.starts_with("varnoke-plan: ") &&
                        line.find("of n=100000, ac=40000: ") != std::string::npos)
                << line;
            EXPECT_NE(line.find("a or b too big, or ITMAX too small in BETACF."), std::string::npos) << line;
        }
        EXPECT_TRUE(err.text().ends_with("\n"));
    }
}

TEST(RunCurve, TextShowsTheLevelsAndTheTable) {
    OutputText out;
    OutputText err;
    ASSERT_EQ(run_curve(curve_of({{50, 2}}), out.stream(), err.stream()), 0);
    EXPECT_EQ(err.text(), "");
    const std::string text = out.text();
    EXPECT_NE(text.find("n=50, ac=2    1.655    5.312   12.061\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   0.000     1.000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   1.655     0.950000   AQL of n=50, ac=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   5.312     0.500000   IQL of n=50, ac=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  12.061     0.050000   UQL of n=50, ac=2\n"), std::string::npos) << text;
}

TEST(RunCurve, CsvHasAHeaderAndOneRecordPerRow) {
    CurveOptions options = curve_of({{50, 2}, {80, 7}});
    options.csv = true;
    OutputText out;
    OutputText err;
    ASSERT_EQ(run_curve(options, out.stream(), err.stream()), 0);
    const std::vector<std::string> lines = lines_of(out.text());
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "percent_nonconforming,\"n=50, ac=2\",\"n=80, ac=7\",level");
    EXPECT_EQ(lines[1], "0,1,1,");
    std::size_t level_records = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Three numbers, then the level: quoted on a level row, empty otherwise.
        double percent = 0, first = 0, second = 0;
        int used = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lf,%lf,%lf,%n", &percent, &first, &second, &used), 3)
            << lines[i];
        const std::string level = lines[i].substr(static_cast<std::size_t>(used));
        if (!level.empty()) {
            ++level_records;
            EXPECT_TRUE(level.starts_with("\"") && level.ends_with("\"")) << level;
        }
    }
    EXPECT_EQ(level_records, 6u);
}

TEST(RunCurve, DrawsOneCurveAndSixMarksPerPlan) {
    const std::filesystem::path svg =
        std::filesystem::temp_directory_path() / "varnoke_plan_commands_test.svg";
    CurveOptions options = curve_of({{50, 2}, {80, 7}, {132, 3}});
    options.svg_file = svg.string();
    OutputText out;
    OutputText err;
    ASSERT_EQ(run_curve(options, out.stream(), err.stream()), 0);
    std::ifstream in(svg);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string picture = buffer.str();
    std::filesystem::remove(svg);

    EXPECT_TRUE(picture.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "))
        << picture.substr(0, 80);
    EXPECT_TRUE(picture.ends_with("</svg>\n"));
    EXPECT_EQ(count(picture, "<g "), count(picture, "</g>"));
    EXPECT_EQ(count(picture, "<polyline "), 3u);
    // Each plan: a mark on the curve and one on the axis for each level; the
    // key adds one of each shape.
    EXPECT_EQ(count(picture, "<circle "), 3u * 2 + 1);
    EXPECT_EQ(count(picture, "<rect x="), 3u * 2 + 1 + 2);  // the plot frame and the legend box too
    EXPECT_EQ(count(picture, "<path "), 3u * 2 + 1);
    for (const char* legend :
         {">n=50, ac=2<", ">n=80, ac=7<", ">n=132, ac=3<", "AQL 1.655 %, IQL 5.312 %, UQL 12.061 %"}) {
        EXPECT_NE(picture.find(legend), std::string::npos) << legend;
    }
    EXPECT_NE(picture.find(">Percent nonconforming (%)<"), std::string::npos);
    EXPECT_NE(picture.find(">Probability of acceptance (%)<"), std::string::npos);
    EXPECT_EQ(picture.find("BETACF"), std::string::npos);
}

TEST(RunCurve, UnwritablePictureIsAnErrorOfItsOwn) {
    CurveOptions options = curve_of({{50, 2}});
    options.svg_file = "/nonexistent-directory/oc.svg";
    OutputText out;
    OutputText err;
    EXPECT_EQ(run_curve(options, out.stream(), err.stream()), RUN_FAILURE);
    EXPECT_TRUE(err.text().starts_with("varnoke-plan: cannot write /nonexistent-directory/oc.svg: "))
        << err.text();
}

TEST(RunDesign, PrintsThePlanItsProbabilitiesAndLevels) {
    DesignOptions options;
    options.aql_percent = 5.0;
    options.uql_percent = 15.0;
    options.alpha = 0.05;
    options.beta = 0.075;
    OutputText out;
    OutputText err;
    ASSERT_EQ(run_design(options, out.stream(), err.stream()), 0);
    EXPECT_EQ(err.text(), "");
    const std::string text = out.text();
    EXPECT_TRUE(text.starts_with("Smallest plan: n=80, ac=7 (reject number rj = 8)\n")) << text;
    EXPECT_NE(text.find("at   5.000% nonconforming: 0.953408 (at least 0.95)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("at  15.000% nonconforming: 0.072717 (at most 0.075)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("at yield fraction 0.950 (AQL) and rejection fraction 0.925 (UQL):\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("n=80, ac=7    5.074    9.547   14.931\n"), std::string::npos) << text;
}

TEST(RunDesign, BeyondTheBoundNamesIt) {
    DesignOptions options;
    options.aql_percent = 49.0;
    options.uql_percent = 49.1;
    options.alpha = 0.01;
    options.beta = 0.01;
    OutputText out;
    OutputText err;
    EXPECT_EQ(run_design(options, out.stream(), err.stream()), RUN_FAILURE);
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(err.text().starts_with("varnoke-plan: no plan with n <= 100000 meets both risk points"))
        << err.text();
    EXPECT_EQ(lines_of(err.text()).size(), 1u);
}

}  // namespace
}  // namespace varnoke::plan
