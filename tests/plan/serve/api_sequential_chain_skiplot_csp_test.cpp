// The special plans' endpoints against the command line: for the same
// inputs, /api/<command> answers with the document that `varnoke-plan
// <command> --json` prints, and refuses what the command refuses, naming
// the parameter and saying the same.
#include <gtest/gtest.h>
#include <httplib.h>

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

// Each endpoint with its options, every model where the command has one.
const std::vector<Same> SAME_ANSWERS{
    {"/api/sequential-design?aql=1&uql=6&beta=0.1",
     {"sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.1"}},
    {"/api/sequential-design?aql=1&uql=6&truncation=80&more-than=50&path=0010000001",
     {"sequential", "design", "--aql", "1", "--uql", "6", "--truncation", "80", "--more-than", "50", "--path",
      "0010000001"}},
    {"/api/sequential-design?aql=2&uql=8&yield=0.9&path-at=5&seed=3",
     {"sequential", "design", "--aql", "2", "--uql", "8", "--yield", "0.9", "--path-at", "5", "--seed", "3"}},
    {"/api/sequential-curve?aql=1&uql=6&alpha=0.05&beta=0.1&at=0,1,3,6",
     {"sequential", "curve", "--aql", "1", "--uql", "6", "--alpha", "0.05", "--beta", "0.1", "--at",
      "0,1,3,6"}},
    {"/api/sequential-curve?aql=5&uql=20", {"sequential", "curve", "--aql", "5", "--uql", "20"}},
    {"/api/chain?n=20&i=3&lot-size=1000&at=0,5,10",
     {"chain", "--n", "20", "--i", "3", "--lot-size", "1000", "--at", "0,5,10"}},
    {"/api/chain?n=20&i=3&poisson=1", {"chain", "--n", "20", "--i", "3", "--poisson"}},
    {"/api/chain?n=10&i=2&lot=200&yield=0.9",
     {"chain", "--n", "10", "--i", "2", "--lot", "200", "--yield", "0.9"}},
    {"/api/chain-design?aql=0.2&uql=5&beta=0.1",
     {"chain", "design", "--aql", "0.2", "--uql", "5", "--beta", "0.1"}},
    {"/api/chain-design?aql=0.2&uql=5&beta=0.1&i=6&lot=2000",
     {"chain", "design", "--aql", "0.2", "--uql", "5", "--beta", "0.1", "--i", "6", "--lot", "2000"}},
    {"/api/skiplot?plan=20/1&f=1/2&i=2", {"skiplot", "20/1", "--f", "1/2", "--i", "2"}},
    {"/api/skiplot?plan=20&plan=1&f=0.25&i=4&lot-size=1000&at=1,5",
     {"skiplot", "20", "1", "--f", "0.25", "--i", "4", "--lot-size", "1000", "--at", "1,5"}},
    {"/api/skiplot?plan=50/1/4%2B50/4/5&f=1/3&i=3&lot=500",
     {"skiplot", "50/1/4+50/4/5", "--f", "1/3", "--i", "3", "--lot", "500"}},
    {"/api/skiplot?plan=32/1&f=1/2&i=2&poisson=1",
     {"skiplot", "32/1", "--f", "1/2", "--i", "2", "--poisson"}},
    {"/api/csp?i=38&f=1/10", {"csp", "--i", "38", "--f", "1/10"}},
    {"/api/csp?type=2&i=10&f=0.5&k=4&at=1,2,5",
     {"csp", "--type", "2", "--i", "10", "--f", "0.5", "--k", "4", "--at", "1,2,5"}},
    {"/api/csp-design?aoql=4.94&f=1/4", {"csp", "design", "--aoql", "4.94", "--f", "1/4"}},
    {"/api/csp-design?aoql=2.9&type=2", {"csp", "design", "--aoql", "2.9", "--type", "2"}},
    {"/api/curve?plan=20/1&curtailed=semi&at=10,20",
     {"curve", "20/1", "--curtailed", "semi", "--at", "10,20"}},
    {"/api/curve?plan=50/1/4%2B50/4/5&curtailed=full&lot=1000",
     {"curve", "50/1/4+50/4/5", "--curtailed", "full", "--lot", "1000"}},
};

class SpecialApiServer : public ApiTest {};

TEST_F(SpecialApiServer, AnswersAsTheCommandLinePrints) {
    httplib::Client client = server.client();
    for (const Same& same : SAME_ANSWERS)
        expect_same_document(client, same.target, same.command);
}

// A chain design that no plan meets is answered, with the reason.
TEST_F(SpecialApiServer, SaysWhyNoChainPlanMeetsTheRequest) {
    httplib::Client client = server.client();
    const nlohmann::json document = expect_answered_refusal(
        client, "/api/chain-design?aql=1&uql=1.2", {"chain", "design", "--aql", "1", "--uql", "1.2"});
    EXPECT_FALSE(document.contains("n"));
}

struct Refused {
    std::string target;
    std::string parameter;
    std::vector<std::string> command;  // the same request on the command line; empty: the API's own rule
};

const std::vector<Refused> REFUSALS{
    {"/api/sequential-design?aql=6&uql=1", "aql", {"sequential", "design", "--aql", "6", "--uql", "1"}},
    {"/api/sequential-design?aql=1&uql=6&truncation=1",
     "truncation",
     {"sequential", "design", "--aql", "1", "--uql", "6", "--truncation", "1"}},
    {"/api/sequential-curve?aql=1&uql=1.05", "uql", {"sequential", "curve", "--aql", "1", "--uql", "1.05"}},
    {"/api/sequential-design?aql=1&uql=6&path=012",
     "path",
     {"sequential", "design", "--aql", "1", "--uql", "6", "--path", "012"}},
    {"/api/sequential-design?aql=1&uql=6&at=3", "at", {}},  // --at is the curve's
    {"/api/chain?n=20&i=0", "i", {"chain", "--n", "20", "--i", "0"}},
    {"/api/chain?i=3", "n", {"chain", "--i", "3"}},
    {"/api/chain?n=20&i=3&lot=10", "lot", {"chain", "--n", "20", "--i", "3", "--lot", "10"}},
    {"/api/chain-design?aql=5&uql=1", "aql", {"chain", "design", "--aql", "5", "--uql", "1"}},
    {"/api/skiplot?plan=20/1&f=1.5&i=2", "f", {"skiplot", "20/1", "--f", "1.5", "--i", "2"}},
    {"/api/skiplot?plan=20/1&f=0&i=2", "f", {"skiplot", "20/1", "--f", "0", "--i", "2"}},
    {"/api/skiplot?plan=20/1&f=1/2&i=0", "i", {"skiplot", "20/1", "--f", "1/2", "--i", "0"}},
    {"/api/skiplot?f=1/2&i=2", "plan", {"skiplot", "--f", "1/2", "--i", "2"}},
    {"/api/csp?i=3&f=2", "f", {"csp", "--i", "3", "--f", "2"}},
    {"/api/csp?i=0&f=1/2", "i", {"csp", "--i", "0", "--f", "1/2"}},
    {"/api/csp?i=3&f=1/2&k=2", "k", {"csp", "--i", "3", "--f", "1/2", "--k", "2"}},
    {"/api/csp?type=4&i=3&f=1/2", "type", {"csp", "--type", "4", "--i", "3", "--f", "1/2"}},
    {"/api/csp-design?f=1/2", "aoql", {"csp", "design", "--f", "1/2"}},
    {"/api/curve?plan=20/1&curtailed=half", "curtailed", {"curve", "20/1", "--curtailed", "half"}},
};

TEST_F(SpecialApiServer, RefusesWhatTheCommandLineRefuses) {
    httplib::Client client = server.client();
    for (const Refused& refused : REFUSALS) {
        expect_same_refusal(client, refused.target, refused.parameter, refused.command);
    }
}

TEST_F(SpecialApiServer, ListsTheEndpoints) {
    const httplib::Result answer = server.client().Get("/api");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    for (const char* name :
         {"sequential-design", "sequential-curve", "chain", "chain-design", "skiplot", "csp", "csp-design"})
        EXPECT_NE(answer->body.find(std::string("\"") + name + "\""), std::string::npos) << name;
}

}  // namespace
}  // namespace varnoke::plan
