// The Bayesian endpoints against the command line: for the same inputs,
// /api/bayes-<subcommand> answers with the document that `varnoke-plan bayes
// <subcommand> --json` prints, refuses what the subcommand refuses, naming
// the parameter and saying the same, and answers a plan table that no sample
// reaches with its refusal.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
#include "api_agreement.hpp"
#include "program_run.hpp"
#include "running_server.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::ApiTest;
using testing::expect_answered_refusal;
using testing::expect_same_document;
using testing::expect_same_refusal;

struct Same {
    std::string target;
    std::vector<std::string> command;  // without --json
};

// Every subcommand, every kind of prior, the options each has; a plan in one
// value and in two.
const std::vector<Same> SAME_ANSWERS{
    {"/api/bayes-plan?aql=5&rql=15&max-n=40",
     {"bayes", "plan", "--aql", "5", "--rql", "15", "--max-n", "40"}},
    {"/api/bayes-plan?aql=1&rql=5&prior=uniform&bf=10&max-c=3",
     {"bayes", "plan", "--aql", "1", "--rql", "5", "--prior", "uniform", "--bf", "10", "--max-c", "3"}},
    {"/api/bayes-plan?aql=0.1&rql=0.2&bf=1e6&max-n=10000000&max-c=2",
     {"bayes", "plan", "--aql", "0.1", "--rql", "0.2", "--bf", "1e6", "--max-n", "10000000", "--max-c", "2"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0"}},
    {"/api/bayes-infer?aql=2&rql=8&n=120&d=3&history=4/300&level=0.9",
     {"bayes", "infer", "--aql", "2", "--rql", "8", "--n", "120", "--d", "3", "--history", "4/300", "--level",
      "0.9"}},
    {"/api/bayes-infer?aql=2&rql=8&n=50&d=1&prior=beta&a=0.5&b=0.5",
     {"bayes", "infer", "--aql", "2", "--rql", "8", "--n", "50", "--d", "1", "--prior", "beta", "--a", "0.5",
      "--b", "0.5"}},
    {"/api/bayes-infer?aql=0.5&rql=1.5&n=10000000&d=1000",
     {"bayes", "infer", "--aql", "0.5", "--rql", "1.5", "--n", "10000000", "--d", "1000"}},
    {"/api/bayes-infer?aql=0.01&rql=0.05&n=30&d=0",  // with the warning of fraction-like qualities
     {"bayes", "infer", "--aql", "0.01", "--rql", "0.05", "--n", "30", "--d", "0"}},
    {"/api/bayes-infer?aql=5&rql=15&n=0&d=0&mode=0",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "0", "--d", "0", "--mode", "0"}},
    {"/api/bayes-lot?aql=5&rql=15&n=30&d=0&lot=100",
     {"bayes", "lot", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--lot", "100"}},
    {"/api/bayes-lot?aql=1&rql=4&n=200&d=2&lot=100000&prior=uniform",
     {"bayes", "lot", "--aql", "1", "--rql", "4", "--n", "200", "--d", "2", "--lot", "100000", "--prior",
      "uniform"}},
    {"/api/bayes-assess?aql=5&rql=15&plan=50/1", {"bayes", "assess", "50/1", "--aql", "5", "--rql", "15"}},
    {"/api/bayes-assess?aql=1&rql=5&plan=125&plan=3&history=2/500",
     {"bayes", "assess", "125", "3", "--aql", "1", "--rql", "5", "--history", "2/500"}},
};

class BayesApiServer : public ApiTest {};

TEST_F(BayesApiServer, AnswersAsTheCommandLinePrints) {
    httplib::Client client = server.client();
    for (const Same& same : SAME_ANSWERS)
        expect_same_document(client, same.target, same.command);
}

struct Refused {
    std::string target;
    std::string parameter;
    std::vector<std::string> command;  // the same request on the command line; empty: the API's own rule
};

const std::vector<Refused> REFUSALS{
    {"/api/bayes-infer?rql=15&n=30&d=0", "aql", {"bayes", "infer", "--rql", "15", "--n", "30", "--d", "0"}},
    {"/api/bayes-infer?aql=15&rql=5&n=30&d=0",
     "aql",
     {"bayes", "infer", "--aql", "15", "--rql", "5", "--n", "30", "--d", "0"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=31",
     "d",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "30", "--d", "31"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0&a=0&b=2",
     "a",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--a", "0", "--b", "2"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0&history=9/8",
     "history",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--history", "9/8"}},
    {"/api/bayes-infer?aql=5&rql=60&n=30&d=0",
     "rql",
     {"bayes", "infer", "--aql", "5", "--rql", "60", "--n", "30", "--d", "0"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0&prior=flat",
     "prior",
     {"bayes", "infer", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--prior", "flat"}},
    {"/api/bayes-lot?aql=5&rql=15&n=30&d=0&lot=20",
     "lot",
     {"bayes", "lot", "--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--lot", "20"}},
    {"/api/bayes-plan?aql=5&rql=15&bf=-1",
     "bf",
     {"bayes", "plan", "--aql", "5", "--rql", "15", "--bf", "-1"}},
    {"/api/bayes-plan?aql=5&rql=15&max-c=1001",
     "max-c",
     {"bayes", "plan", "--aql", "5", "--rql", "15", "--max-c", "1001"}},
    {"/api/bayes-assess?aql=5&rql=15&plan=50/1/3%2B50/2/3",
     "plan",
     {"bayes", "assess", "50/1/3+50/2/3", "--aql", "5", "--rql", "15"}},
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0&lot=100", "lot", {}},  // not a parameter of infer
    {"/api/bayes-infer?aql=5&rql=15&n=30&d=0&n=31", "n", {}},       // given twice
};

TEST_F(BayesApiServer, RefusesWhatTheCommandLineRefuses) {
    httplib::Client client = server.client();
    for (const Refused& refused : REFUSALS) {
        expect_same_refusal(client, refused.target, refused.parameter, refused.command);
    }
}

// No sample up to the largest n reaches the factor: the command says so with
// status 1, the API answers the document with no plans and the same words.
TEST_F(BayesApiServer, SaysWhyNoPlanReachesTheFactor) {
    httplib::Client client = server.client();
    const nlohmann::json document =
        expect_answered_refusal(client, "/api/bayes-plan?aql=5&rql=15&max-n=18",
                                {"bayes", "plan", "--aql", "5", "--rql", "15", "--max-n", "18", "--json"});
    EXPECT_TRUE(document.at("plans").empty());
}

TEST_F(BayesApiServer, ListsTheEndpointsWithTheirParameters) {
    const httplib::Result index = server.client().Get("/api");
    ASSERT_TRUE(index);
    const nlohmann::json endpoints = nlohmann::json::parse(index->body).at("endpoints");
    for (const char* name : {"bayes-plan", "bayes-infer", "bayes-lot", "bayes-assess"}) {
        const auto found = std::find_if(endpoints.begin(), endpoints.end(),
                                        [&](const nlohmann::json& e) { return e.at("name") == name; });
        ASSERT_NE(found, endpoints.end()) << name;
        bool has_rql = false;
        for (const nlohmann::json& p : found->at("parameters"))
            has_rql = has_rql || p.at("name") == "rql";
        EXPECT_TRUE(has_rql) << name;
    }
}

}  // namespace
}  // namespace varnoke::plan
