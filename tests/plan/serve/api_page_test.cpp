// What the API gives the classroom page besides the commands' documents:
// the command line's own pictures and CSV for the same inputs, the
// program's conventions, refusals in the page's words on the page's field,
// and the numerics' notes and the percent warning in the documents.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "plan/pictures/palette.hpp"
#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
#include "plan/standard/tables.hpp"
#include "api_agreement.hpp"
#include "program_run.hpp"
#include "running_server.hpp"
#include "temp_file.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::ApiTest;
using testing::file_text;
using testing::ProgramRun;
using testing::run_program;
using testing::TempFile;

class ApiForThePage : public ApiTest {};

TEST_F(ApiForThePage, PicturesAreTheCommandLinesOwn) {
    const struct {
        std::string query;
        std::vector<std::string> command;                           // curve's, without the picture options
        std::vector<std::pair<std::string, std::string>> pictures;  // name, the option that draws it
    } cases[] = {
        {"plan=50/2&plan=80/7", {"curve", "50/2", "80/7"}, {{"oc", "--svg"}}},
        {"plan=50/1/4+50/4/5&plan=80/2&lot=1000&yield=0.9",
         {"curve", "50/1/4+50/4/5", "80/2", "--lot", "1000", "--yield", "0.9"},
         {{"oc", "--svg"}, {"aoq", "--svg-aoq"}, {"ati", "--svg-ati"}, {"asn", "--svg-asn"}}},
        {"plan=50/2&poisson=1&lot-size=500",
         {"curve", "50/2", "--poisson", "--lot-size", "500"},
         {{"oc", "--svg"}, {"aoq", "--svg-aoq"}, {"ati", "--svg-ati"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const nlohmann::json document = get("/api/pictures?" + c.query);
        ASSERT_EQ(document["pictures"].size(), c.pictures.size());
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            TempFile file;
            std::vector<std::string> command = c.command;
            command.insert(command.end(), {c.pictures[i].second, file.path});
            const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(document["pictures"][i]["name"], c.pictures[i].first);
            EXPECT_EQ(document["pictures"][i]["svg"], file_text(file.path)) << c.pictures[i].first;
        }
    }
}

TEST_F(ApiForThePage, NarrowPicturesAndRiskPoints) {
    const std::string wide = get("/api/pictures?plan=132/3")["pictures"][0]["svg"];
    const std::string narrow = get("/api/pictures?plan=132/3&layout=narrow")["pictures"][0]["svg"];
    EXPECT_NE(wide.find("viewBox=\"0 0 1240 600\""), std::string::npos);
    EXPECT_NE(narrow.find("viewBox=\"0 0 420 "), std::string::npos) << narrow.substr(0, 200);
    // The same curve in both: its colour, and the AQL, IQL and UQL marks.
    EXPECT_NE(narrow.find("stroke=\"#0072B2\""), std::string::npos);
    EXPECT_NE(narrow.find(">AQL</text>"), std::string::npos);

    const std::string risks =
        get("/api/pictures?plan=132/3&aql=1&uql=5&alpha=0.05&beta=0.1")["pictures"][0]["svg"];
    EXPECT_NE(risks.find("P1 1.000 %, \u03b1 = 0.05"), std::string::npos);
    EXPECT_NE(risks.find("P2 5.000 %, \u03b2 = 0.1"), std::string::npos);
    EXPECT_EQ(risks.find(">AQL</text>"), std::string::npos);  // the risk point is named AQL on that screen
    // Pa at both points in the legend, as assess computes them.
    EXPECT_NE(risks.find("Pa 0.9557 at P1, 0.0992 at P2"), std::string::npos);
    const std::string by_probability =
        get("/api/pictures?plan=125/3/4&levels=probabilities")["pictures"][0]["svg"];
    EXPECT_NE(by_probability.find(">Pa = 0.95</text>"), std::string::npos);
    EXPECT_EQ(by_probability.find(">AQL</text>"), std::string::npos);

    // Without a lot size the ASN picture names no lot.
    const nlohmann::json double_plan = get("/api/pictures?plan=50/1/4%2B50/4/5");
    ASSERT_EQ(double_plan["pictures"].size(), 2u);
    const std::string asn = double_plan["pictures"][1]["svg"];
    EXPECT_NE(asn.find("<title>Average sample number</title>"), std::string::npos);
    EXPECT_EQ(asn.find("N = 0"), std::string::npos);

    const nlohmann::json refused = get("/api/pictures?plan=132/3&layout=tall", 400)["error"];
    EXPECT_EQ(refused["parameter"], "layout");
}

TEST_F(ApiForThePage, CsvIsWhatCurvePrints) {
    for (const auto& [query, command] :
         {std::pair<std::string, std::vector<std::string>>{"plan=50/2&plan=80/7", {"curve", "50/2", "80/7"}},
          {"plan=50/1/4+50/4/5&lot=1000&at=1,2.5",
           {"curve", "50/1/4+50/4/5", "--lot", "1000", "--at", "1,2.5"}},
          {"plan=132/3&poisson=1&lot-size=2000", {"curve", "132/3", "--poisson", "--lot-size", "2000"}}}) {
        SCOPED_TRACE(query);
        std::vector<std::string> csv = command;
        csv.push_back("--csv");
        const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, csv);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(get("/api/curve-csv?" + query)["csv"], run.out);
    }
}

TEST_F(ApiForThePage, ConventionsAreTheProgramsOwn) {
    const nlohmann::json c = get("/api/conventions");
    ASSERT_EQ(c["palette"].size(), CURVE_STYLE_COUNT);
    for (std::size_t j = 0; j < CURVE_STYLE_COUNT; ++j) {
        EXPECT_EQ(c["palette"][j]["colour"], style_of(j).colour);
        EXPECT_EQ(c["palette"][j]["dashes"], style_of(j).dashes);
    }
    ASSERT_EQ(c["preferred_aqls"].size(), standard::aql_labels.size());
    EXPECT_EQ(c["preferred_aqls"][0], "0.010");
    EXPECT_EQ(c["preferred_aqls"][25], "1000");
    EXPECT_EQ(c["inspection_levels"], nlohmann::json::parse(R"(["S-1","S-2","S-3","S-4","I","II","III"])"));
    EXPECT_EQ(c["percent_rule"]["least_decimals"], 3);
    EXPECT_EQ(c["percent_rule"]["significant_digits"], 4);
    EXPECT_EQ(c["models"]["poisson"]["axis"], "Nonconformities per 100 units");
    // Every preferred AQL the page offers is one the standard command takes.
    for (const auto& aql : c["preferred_aqls"]) {
        get("/api/standard?lot=2000&aql=" + aql.get<std::string>());
    }
}

TEST_F(ApiForThePage, RefusalsSpeakThePagesWordsOnThePagesField) {
    const struct {
        std::string target;
        std::string parameter, field, message;
    } cases[] = {
        {"/api/design?aql=1&uql=0.5", "aql", "uql", "the consumer's point must be above the AQL P1 (1 %)"},
        {"/api/assess?plan=132/3&aql=1&rql=100", "rql", "uql", "give a percent above 0 and below 100"},
        {"/api/design?ltpd=5&process-average=1", "lot", "lot-size", "give the lot size N"},
        {"/api/design?ltpd=5&process-average=1&lot=2000&lot-size=3000", "lot-size", "lot-size",
         "the model's lot of N units is the lot size already: leave this empty, or choose the binomial or "
         "the "
         "Poisson model"},
        {"/api/curve?plan=50/2&lot=40", "lot", "lot",
         "the plan n=50, ac=2 takes 50 units, more than a lot of 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const nlohmann::json error = get(c.target, 400)["error"];
        EXPECT_EQ(error["parameter"], c.parameter);
        EXPECT_EQ(error["field"], c.field);
        EXPECT_EQ(error["message"], c.message);
        // The command line's own message rides along, as the command prints it.
        EXPECT_NE(error["command_line"].get<std::string>().find("--"), std::string::npos);
    }
}

TEST_F(ApiForThePage, DocumentsCarryNotesAndWarnings) {
    const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, {"curve", "100000", "40000"});
    ASSERT_NE(run.err.find("ITMAX"), std::string::npos) << run.err;
    const nlohmann::json curve = get("/api/curve?plan=100000/40000");
    ASSERT_EQ(curve["notes"].size(), 1u);
    EXPECT_EQ("varnoke-plan: " + curve["notes"][0].get<std::string>() + "\n", run.err);
    const nlohmann::json design = get("/api/design?aql=0.01&uql=0.05&beta=0.10");
    ASSERT_EQ(design["warnings"].size(), 1u);
    EXPECT_EQ(
        design["warnings"][0],
        "0.01 and 0.05 are read as percent (0.01 % and 0.05 %); if they are fractions, that is 1 % and 5 "
        "%, give 1 and 5");
}

}  // namespace
}  // namespace varnoke::plan
