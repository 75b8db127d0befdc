// The special plans', the scheme's, the Bayesian and the variables
// commands' CSV and pictures on the API: for the same inputs /api/<command>-csv gives what
// the command's --csv prints and /api/<command>-pictures what its --svg
// options write, byte for byte; the narrow layout for a phone; curtailed
// inspection's ASN picture among curve's.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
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

class CommandOutputs : public ApiTest {};

struct PicturesCase {
    std::string target;
    std::vector<std::string> command;                           // without the picture options
    std::vector<std::pair<std::string, std::string>> pictures;  // name, the option that draws it
};

const std::vector<PicturesCase> PICTURES{
    {"/api/sequential-curve-pictures?aql=1&uql=6&beta=0.1&path=0010000001",
     {"sequential", "curve", "--aql", "1", "--uql", "6", "--beta", "0.1", "--path", "0010000001"},
     {{"lines", "--svg-lines"}, {"oc", "--svg"}, {"asn", "--svg-asn"}}},
    {"/api/sequential-curve-pictures?aql=2&uql=8&truncation=60&path-at=5&seed=3",
     {"sequential", "curve", "--aql", "2", "--uql", "8", "--truncation", "60", "--path-at", "5", "--seed",
      "3"},
     {{"lines", "--svg-lines"}, {"oc", "--svg"}, {"asn", "--svg-asn"}}},
    {"/api/chain-pictures?n=20&i=3&lot-size=1000",
     {"chain", "--n", "20", "--i", "3", "--lot-size", "1000"},
     {{"oc", "--svg"}}},
    {"/api/chain-pictures?n=10&i=2&lot=200&yield=0.9",
     {"chain", "--n", "10", "--i", "2", "--lot", "200", "--yield", "0.9"},
     {{"oc", "--svg"}}},
    {"/api/skiplot-pictures?plan=50/1/4%2B50/4/5&f=1/3&i=3&poisson=1",
     {"skiplot", "50/1/4+50/4/5", "--f", "1/3", "--i", "3", "--poisson"},
     {{"oc", "--svg"}}},
    {"/api/csp-pictures?type=2&i=10&f=0.5&k=4",
     {"csp", "--type", "2", "--i", "10", "--f", "0.5", "--k", "4"},
     {{"aoq", "--svg"}, {"afi", "--svg-afi"}}},
    {"/api/scheme-oc-pictures?lot=2000&aql=1.0&stages=2",
     {"standard", "--lot", "2000", "--aql", "1.0", "--stages", "2", "--scheme-oc"},
     {{"oc", "--svg"}}},
    {"/api/bayes-plan-pictures?aql=1&rql=5&bf=10&max-c=4",
     {"bayes", "plan", "--aql", "1", "--rql", "5", "--bf", "10", "--max-c", "4"},
     {{"plans", "--svg"}}},
    {"/api/bayes-infer-pictures?aql=1&rql=5&n=30&d=1&prior=history&history=2/100",
     {"bayes", "infer", "--aql", "1", "--rql", "5", "--n", "30", "--d", "1", "--prior", "history",
      "--history", "2/100"},
     {{"densities", "--svg"}}},
    {"/api/bayes-lot-pictures?aql=1&rql=5&n=30&d=1&lot=200",
     {"bayes", "lot", "--aql", "1", "--rql", "5", "--n", "30", "--d", "1", "--lot", "200"},
     {{"lot", "--svg"}}},
    {"/api/bayes-assess-pictures?plan=50/1&aql=1&rql=5&prior=uniform",
     {"bayes", "assess", "50/1", "--aql", "1", "--rql", "5", "--prior", "uniform"},
     {{"densities", "--svg"}}},
    // Curtailed inspection: the ASN picture of a single plan too.
    {"/api/pictures?plan=50/2&curtailed=semi",
     {"curve", "50/2", "--curtailed", "semi"},
     {{"oc", "--svg"}, {"asn", "--svg-asn"}}},
    // Plans by variables: beside an attribute plan; under rectifying
    // inspection with two limits; a plan at two risk points; a design with
    // its formula plan.
    {"/api/variables-curve-pictures?plan=44,1.311&plan=24,1.309&attribute=77/7",
     {"variables", "curve", "44,1.311", "24,1.309", "--attribute", "77/7"},
     {{"oc", "--svg"}}},
    {"/api/variables-curve-pictures?plan=20,1.5&known-sigma=1&limits=2&split=0.8&lot-size=500",
     {"variables", "curve", "20,1.5", "--known-sigma", "--limits", "2", "--split", "0.8", "--lot-size",
      "500"},
     {{"oc", "--svg"}, {"aoq", "--svg-aoq"}, {"ati", "--svg-ati"}}},
    {"/api/variables-assess-pictures?plan=44,1.311&aql=5&uql=15&beta=0.1",
     {"variables", "assess", "44,1.311", "--aql", "5", "--uql", "15", "--beta", "0.1"},
     {{"oc", "--svg"}}},
    {"/api/variables-design-pictures?aql=5&uql=15&beta=0.1&known-sigma=1",
     {"variables", "design", "--aql", "5", "--uql", "15", "--beta", "0.1", "--known-sigma"},
     {{"oc", "--svg"}}},
};

TEST_F(CommandOutputs, PicturesAreTheCommandLinesOwn) {
    for (const PicturesCase& c : PICTURES) {
        SCOPED_TRACE(c.target);
        const nlohmann::json document = get(c.target);
        ASSERT_EQ(document["pictures"].size(), c.pictures.size());
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            TempFile file;
            std::vector<std::string> command = c.command;
            command.insert(command.end(), {c.pictures[i].second, file.path});
            const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
            // variables assess says with status 3 that the plan misses a point.
            ASSERT_EQ(run.status, command[0] == "variables" && command[1] == "assess" ? 3 : 0) << run.err;
            EXPECT_EQ(document["pictures"][i]["name"], c.pictures[i].first);
            EXPECT_EQ(document["pictures"][i]["svg"], file_text(file.path)) << c.pictures[i].first;
        }
    }
    // sequential design --svg draws the same lines as curve --svg-lines.
    TempFile file;
    ASSERT_EQ(run_program(VARNOKE_PLAN_PROGRAM, {"sequential", "design", "--aql", "1", "--uql", "6", "--beta",
                                                 "0.1", "--path", "0010000001", "--svg", file.path})
                  .status,
              0);
    EXPECT_EQ(get(PICTURES[0].target)["pictures"][0]["svg"], file_text(file.path));
    // A design that finds no plan has no picture (and the command draws none).
    EXPECT_TRUE(get("/api/variables-design-pictures?aql=1&uql=1.001")["pictures"].empty());
    // AOQ and ATI only with a lot size.
    EXPECT_EQ(get("/api/variables-curve-pictures?plan=44,1.311")["pictures"].size(), 1u);
}

// Every picture of every command in the phone's layout: 420 units wide,
// as tall as its legend needs, every text inside the page, a heading too
// long for one line in two.
TEST_F(CommandOutputs, NarrowPicturesFitTheirPage) {
    const std::regex view_box("viewBox=\"0 0 420 ([0-9]+)\"");
    const std::regex texts("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"");
    for (const PicturesCase& c : PICTURES) {
        SCOPED_TRACE(c.target);
        const nlohmann::json document = get(c.target + "&layout=narrow");
        ASSERT_EQ(document["pictures"].size(), c.pictures.size());
        for (const auto& picture : document["pictures"]) {
            const std::string svg = picture["svg"];
            SCOPED_TRACE(picture["name"].get<std::string>());
            std::smatch box;
            ASSERT_TRUE(std::regex_search(svg, box, view_box)) << svg.substr(0, 200);
            const double height = std::stod(box[1]);
            for (auto at = std::sregex_iterator(svg.begin(), svg.end(), texts); at != std::sregex_iterator();
                 ++at) {
                EXPECT_LE(std::stod((*at)[1]), 420.0) << at->str();
                EXPECT_LE(std::stod((*at)[2]), height) << at->str();
            }
            EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
        }
    }
    // "Sequential plan, AQL 1.000 %, UQL 6.000 %: the lines" is longer than the page is wide.
    const std::string lines = get(PICTURES[0].target + "&layout=narrow")["pictures"][0]["svg"];
    EXPECT_NE(lines.find("font-weight=\"bold\">Sequential plan, AQL 1.000 %,</text>"), std::string::npos);
    EXPECT_NE(lines.find("font-weight=\"bold\">UQL 6.000 %: the lines</text>"), std::string::npos);
    EXPECT_NE(lines.find("<title>Sequential plan, AQL 1.000 %, UQL 6.000 %: the lines</title>"),
              std::string::npos);
    // A short heading stays on one line, as the OC picture's of curve.
    const std::string oc = get("/api/pictures?plan=50/2&layout=narrow")["pictures"][0]["svg"];
    EXPECT_NE(oc.find("font-weight=\"bold\">Operating characteristic curves</text>"), std::string::npos);

    const nlohmann::json refused = get("/api/chain-pictures?n=20&i=3&layout=tall", 400)["error"];
    EXPECT_EQ(refused["parameter"], "layout");
    EXPECT_EQ(get("/api/chain-pictures?n=20&i=0", 400)["error"]["parameter"], "i");
}

TEST_F(CommandOutputs, CsvIsWhatTheCommandPrints) {
    const struct {
        std::string target;
        std::vector<std::string> command;  // without --csv
        std::string file;
    } cases[] = {
        {"/api/sequential-design-csv?aql=1&uql=6&beta=0.1",
         {"sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.1"},
         "sequential-numbers.csv"},
        {"/api/sequential-curve-csv?aql=1&uql=6&more-than=50&at=0,1,3,6",
         {"sequential", "curve", "--aql", "1", "--uql", "6", "--more-than", "50", "--at", "0,1,3,6"},
         "sequential-oc.csv"},
        {"/api/chain-csv?n=20&i=3&lot=500&yield=0.9",
         {"chain", "--n", "20", "--i", "3", "--lot", "500", "--yield", "0.9"},
         "chain-oc.csv"},
        {"/api/skiplot-csv?plan=20/1&f=1/2&i=2&lot-size=1000",
         {"skiplot", "20/1", "--f", "1/2", "--i", "2", "--lot-size", "1000"},
         "skiplot-oc.csv"},
        {"/api/csp-csv?i=38&f=1/10", {"csp", "--i", "38", "--f", "1/10"}, "csp-table.csv"},
        {"/api/csp-design-csv?aoql=2.9&type=2",
         {"csp", "design", "--aoql", "2.9", "--type", "2"},
         "csp-design.csv"},
        {"/api/csp-design-csv?aoql=4.94&f=1/4",
         {"csp", "design", "--aoql", "4.94", "--f", "1/4"},
         "csp-design.csv"},
        {"/api/scheme-oc-csv?lot=2000&aql=1.0&stages=7",
         {"standard", "--lot", "2000", "--aql", "1.0", "--stages", "7", "--scheme-oc"},
         "scheme-oc.csv"},
        {"/api/bayes-plan-csv?aql=1&rql=5", {"bayes", "plan", "--aql", "1", "--rql", "5"}, "bayes-plans.csv"},
        {"/api/bayes-infer-csv?aql=1&rql=5&n=30&d=1&level=0.9",
         {"bayes", "infer", "--aql", "1", "--rql", "5", "--n", "30", "--d", "1", "--level", "0.9"},
         "bayes-densities.csv"},
        {"/api/bayes-lot-csv?aql=1&rql=5&n=30&d=1&lot=200",
         {"bayes", "lot", "--aql", "1", "--rql", "5", "--n", "30", "--d", "1", "--lot", "200"},
         "bayes-lot.csv"},
        {"/api/bayes-assess-csv?plan=50/1&aql=1&rql=5",
         {"bayes", "assess", "50/1", "--aql", "1", "--rql", "5"},
         "bayes-assess.csv"},
        {"/api/curve-csv?plan=50/2&plan=50/1/4%2B50/4/5&curtailed=full&at=1,5",
         {"curve", "50/2", "50/1/4+50/4/5", "--curtailed", "full", "--at", "1,5"},
         "oc-table.csv"},
        {"/api/variables-curve-csv?plan=44,1.311&attribute=77/7&attribute=50/1/4%2B50/4/5",
         {"variables", "curve", "44,1.311", "--attribute", "77/7", "--attribute", "50/1/4+50/4/5"},
         "variables-oc-table.csv"},
        {"/api/variables-curve-csv?plan=10&m=2.5&known-sigma=1&lot-size=200&yield=0.9&at=0.5,2,8",
         {"variables", "curve", "10", "--m", "2.5", "--known-sigma", "--lot-size", "200", "--yield", "0.9",
          "--at", "0.5,2,8"},
         "variables-oc-table.csv"},
        {"/api/variables-curve-csv?plan=30&limits=2&m-lower=1&m-upper=3&split=0.3",
         {"variables", "curve", "30", "--limits", "2", "--m-lower", "1", "--m-upper", "3", "--split", "0.3"},
         "variables-oc-table.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::vector<std::string> command = c.command;
        command.push_back("--csv");
        const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json document = get(c.target);
        EXPECT_EQ(document["csv"], run.out);
        EXPECT_EQ(document["file"], c.file);
    }
    EXPECT_EQ(get("/api/bayes-lot-csv?aql=1&rql=5&n=30&d=1&lot=20", 400)["error"]["parameter"], "lot");
}

// The new views' refusals beside the page's field, in the page's words (no
// option of the command line in them).
TEST_F(CommandOutputs, RefusalsSpeakThePagesWords) {
    const struct {
        std::string target;
        std::string field, message;
    } cases[] = {
        {"/api/chain?i=3", "n", "give the sample size n"},
        {"/api/chain?n=20", "i", "give the number of preceding samples i"},
        {"/api/chain?n=20&i=3&lot=500&lot-size=1000", "lot-size",
         "the model's lot of N units is the lot size already: leave this empty, or choose the binomial or "
         "the "
         "Poisson model"},
        {"/api/skiplot?plan=20/1&i=2", "f", "give the sampling fraction f"},
        {"/api/csp?i=38&f=1/10&k=4", "k", "a window k goes with CSP-2"},
        {"/api/csp-design?f=1/2", "aoql", "give the AOQL, in percent"},
        {"/api/sequential-curve?aql=1&uql=6&path=01&path-at=5", "path-at",
         "give a sample path or a quality to simulate one at, not both"},
        {"/api/sequential-curve?aql=1&uql=6&seed=4", "seed",
         "a seed goes with a path simulated at a quality"},
        {"/api/bayes-infer?aql=5&rql=1&n=30&d=1", "aql", "the AQL must be below the RQL (1 %)"},
        {"/api/bayes-infer?aql=1&rql=5&prior=beta&a=2&n=30&d=1", "b", "the beta prior needs a and b"},
        {"/api/bayes-infer?aql=1&rql=5&prior=uniform&mode=2&n=30&d=1", "mode",
         "the uniform prior takes no mode"},
        {"/api/bayes-infer?aql=1&rql=5&prior=history&n=30&d=1", "history",
         "give the history: D nonconforming in M units, D/M"},
        {"/api/bayes-infer?aql=1&rql=5&d=1", "n", "give the sample size n"},
        {"/api/bayes-lot?aql=1&rql=5&n=30&d=1", "lot", "give the lot size N"},
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=1&inspection=normal", "inspection",
         "the scheme's OC runs normal and tightened inspection together: no inspection is chosen"},
        {"/api/variables-curve?plan=44", "plan",
         "plan 44: a plan by variables is n,k (for example 44,1.311); written n alone it needs its M"},
        {"/api/variables-curve?plan=44,1.311&split=0.3", "split", "the share above U goes with two limits"},
        {"/api/variables-curve?plan=30&limits=2&m-lower=1", "m-lower", "M_L and M_U go together: give both"},
        {"/api/variables-curve?plan=30&m=2&m-lower=1&m-upper=2&limits=2", "m-lower",
         "separate M's exclude one M: leave M empty"},
        {"/api/variables-curve?plan=30,1.5&limits=2&m-lower=1&m-upper=2", "plan",
         "plan 30,1.5: with separate M's a plan is written n alone (the M's are its k)"},
        {"/api/variables-curve?plan=44,1.311&lot-size=20", "lot-size",
         "plan n=44, k=1.311 takes 44 units, more than a lot of 20"},
        {"/api/variables-decide?plan=5,1.5&data=1%0A2", "upper",
         "give a limit on the measurement: the lower L, the upper U, or both"},
        {"/api/variables-decide?plan=5,1.5&data=1%0A2&lower=9&upper=3", "lower",
         "the lower limit must be below the upper limit U (3)"},
        {"/api/variables-decide?plan=5,1.5&mean=1&upper=3", "sd",
         "with \u03c3 unknown a summary needs s, the sample standard deviation (or give the known \u03c3)"},
        {"/api/variables-decide?plan=5,1.5&mean=1&upper=3&sigma=0", "sigma",
         "the known \u03c3 must be above 0"},
        {"/api/variables-decide?plan=5,1.5&upper=3", "data",
         "paste the measurements, one number a line, or give their summary"},
        {"/api/variables-decide?plan=5,1.5&data=1%0A2&sd=1&upper=3", "sd",
         "s goes with a summary; the measurements' own s is computed"},
        {"/api/variables-decide?plan=5,1.5&data=1,2%0A3,4&upper=3", "data",
         "line 1: \"1,2\" is not a number (a CSV text needs its column)"},
        {"/api/variables-decide?plan=5,1.5&data=%0A%0A&upper=3", "data", "the text holds no measurements"},
        {"/api/variables-decide?plan=5,1.5&mean=1&sd=1&column=2&upper=3", "column",
         "a column goes with measurements in CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const nlohmann::json error = get(c.target, 400)["error"];
        EXPECT_EQ(error["field"], c.field);
        EXPECT_EQ(error["message"], c.message);
        EXPECT_NE(error["command_line"].get<std::string>().find("--"), std::string::npos);
    }
}

}  // namespace
}  // namespace varnoke::plan
