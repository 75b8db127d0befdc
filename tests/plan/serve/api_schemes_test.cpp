// /api/standard with scheme-oc against `standard --scheme-oc --json`: the
// same document for the same inputs, the same refusals naming the same
// parameter, and the endpoint as before without it.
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
using testing::expect_same_document;
using testing::expect_same_refusal;

class SchemeApi : public ApiTest {};

TEST_F(SchemeApi, AnswersAsTheCommandLinePrints) {
    const struct {
        std::string target;
        std::vector<std::string> command;  // without --json
    } cases[] = {
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=1",
         {"standard", "--lot", "2000", "--aql", "1.0", "--scheme-oc"}},
        {"/api/standard?lot=400&aql=6.5&stages=multiple&scheme-oc=true&at=5,8,12",
         {"standard", "--lot", "400", "--aql", "6.5", "--stages", "multiple", "--scheme-oc", "--at",
          "5,8,12"}},
        {"/api/standard?lot=500&aql=25&stages=2&scheme-oc=&yield=0.9",
         {"standard", "--lot", "500", "--aql", "25", "--stages", "2", "--scheme-oc", "--yield", "0.9"}},
        // Without scheme-oc (or with it off) the plan, as before.
        {"/api/standard?lot=2000&aql=0.65&scheme-oc=0", {"standard", "--lot", "2000", "--aql", "0.65"}},
    };
    httplib::Client client = server.client();
    for (const auto& c : cases)
        expect_same_document(client, c.target, c.command);
}

TEST_F(SchemeApi, RefusesWhatTheCommandRefuses) {
    const struct {
        std::string target;
        std::string parameter;
        std::vector<std::string> command;  // empty: the API's own rule
    } cases[] = {
        {"/api/standard?lot=2000&aql=1.2&scheme-oc=1",
         "aql",
         {"standard", "--lot", "2000", "--aql", "1.2", "--scheme-oc"}},
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=1&finite=1",
         "finite",
         {"standard", "--lot", "2000", "--aql", "1.0", "--scheme-oc", "--finite"}},
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=1&inspection=tightened",
         "inspection",
         {"standard", "--lot", "2000", "--aql", "1.0", "--scheme-oc", "--inspection", "tightened"}},
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=1&at=200",
         "at",
         {"standard", "--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at", "200"}},
        {"/api/standard?lot=2000&aql=1.0&at=1,2",
         "at",
         {"standard", "--lot", "2000", "--aql", "1.0", "--at", "1,2"}},
        {"/api/standard?lot=2000&aql=1.0&scheme-oc=maybe", "scheme-oc", {}},
    };
    httplib::Client client = server.client();
    for (const auto& c : cases)
        expect_same_refusal(client, c.target, c.parameter, c.command);
}

}  // namespace
}  // namespace varnoke::plan
