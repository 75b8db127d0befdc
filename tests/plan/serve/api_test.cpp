// The API against the command line: for the same inputs, /api/<command>
// answers with the document that `varnoke-plan <command> --json` prints, and
// refuses what the command refuses, naming the parameter and saying the same.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <httplib.h>

#include <string>
#include <vector>

#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
#include "api_agreement.hpp"
#include "program_run.hpp"
#include "running_server.hpp"
#include "worker_main.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::ApiTest;
using testing::expect_answered_refusal;
using testing::expect_same_document;
using testing::expect_same_refusal;
using testing::RunningServer;

struct Same {
    std::string target;
    std::vector<std::string> command;  // without --json
};

// Every model, single and multiple-stage plans, the forms of a plan, the
// options each command has; "50 2 80 2" repeats a parameter with the same value.
const std::vector<Same> SAME_ANSWERS{
    {"/api/curve?plan=50/2&plan=80/7&yield=0.95", {"curve", "50/2", "80/7", "--yield", "0.95"}},
    {"/api/curve?plan=50&plan=2&plan=80&plan=2", {"curve", "50", "2", "80", "2"}},
    {"/api/curve?plan=100/0&yield=0.99", {"curve", "100/0", "--yield", "0.99"}},
    {"/api/curve?plan=50/1/4+50/4/5&plan=80/2&lot=1000", {"curve", "50/1/4+50/4/5", "80/2", "--lot", "1000"}},
    {"/api/curve?plan=50/2&poisson=1&at=0.5,1,2,5", {"curve", "50/2", "--poisson", "--at", "0.5,1,2,5"}},
    {"/api/curve?plan=32/0/2+32/1/2&poisson=true&yield=0.9",
     {"curve", "32/0/2+32/1/2", "--poisson", "--yield", "0.9"}},
    {"/api/curve?plan=87324/1&yield=0.99", {"curve", "87324/1", "--yield", "0.99"}},
    {"/api/curve?plan=132/3&plan=50/1/4+50/4/5&lot=1000",
     {"curve", "132/3", "50/1/4+50/4/5", "--lot", "1000"}},
    {"/api/curve?plan=80/2&lot-size=2000&at=1,2,3", {"curve", "80/2", "--lot-size", "2000", "--at", "1,2,3"}},
    {"/api/design?ltpd=5&lot=2000&process-average=1",
     {"design", "--ltpd", "5", "--lot", "2000", "--process-average", "1"}},
    {"/api/design?aoql=2&lot-size=1000&process-average=0.5",
     {"design", "--aoql", "2", "--lot-size", "1000", "--process-average", "0.5"}},
    {"/api/assess?plan=132/3&aql=1&uql=5&alpha=0.05&beta=0.1",
     {"assess", "132/3", "--aql", "1", "--uql", "5", "--alpha", "0.05", "--beta", "0.1"}},
    {"/api/assess?plan=50&plan=2&lot=100&aql=5&uql=15&yield=0.9",
     {"assess", "50", "2", "--lot", "100", "--aql", "5", "--uql", "15", "--yield", "0.9"}},
    {"/api/assess?plan=50/1/4%2B50/4/5&aql=1&uql=10&poisson=",
     {"assess", "50/1/4+50/4/5", "--aql", "1", "--uql", "10", "--poisson"}},
    {"/api/design?aql=1&uql=5&beta=0.1", {"design", "--aql", "1", "--uql", "5", "--beta", "0.1"}},
    {"/api/design?aql=5&uql=15&alpha=0.05&beta=0.1",
     {"design", "--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"}},
    {"/api/design?aql=0.5&uql=2&yield=0.9", {"design", "--aql", "0.5", "--uql", "2", "--yield", "0.9"}},
    {"/api/design?aql=5&uql=15&lot=1000&alpha=0.05&beta=0.1",
     {"design", "--aql", "5", "--uql", "15", "--lot", "1000", "--alpha", "0.05", "--beta", "0.1"}},
    {"/api/design?aql=5&uql=15&poisson=1&stages=2&beta=0.1",
     {"design", "--aql", "5", "--uql", "15", "--poisson", "--stages", "2", "--beta", "0.1"}},
    // The standard scheme: an arrow and 100 % inspection, a reduced plan
    // judged at acceptance within Ac, double plans, the Poisson columns, a
    // finite lot, the three inspections side by side.
    {"/api/standard?lot=2000&aql=0.65", {"standard", "--lot", "2000", "--aql", "0.65"}},
    {"/api/standard?lot=100&aql=0.10", {"standard", "--lot", "100", "--aql", "0.10"}},
    {"/api/standard?lot=2000&aql=0.65&inspection=reduced&yield=0.9",
     {"standard", "--lot", "2000", "--aql", "0.65", "--inspection", "reduced", "--yield", "0.9"}},
    {"/api/standard?lot=5000&level=S-2&aql=2.5&stages=2&inspection=tightened",
     {"standard", "--lot", "5000", "--level", "S-2", "--aql", "2.5", "--stages", "2", "--inspection",
      "tightened"}},
    {"/api/standard?lot=300&level=III&aql=40", {"standard", "--lot", "300", "--level", "III", "--aql", "40"}},
    {"/api/standard?lot=2000&aql=1.0&finite=1", {"standard", "--lot", "2000", "--aql", "1.0", "--finite"}},
    {"/api/standard?lot=100&aql=0.10&finite=true", {"standard", "--lot", "100", "--aql", "0.10", "--finite"}},
    {"/api/standard?lot=2000&aql=0.65&scheme=1&stages=2",
     {"standard", "--lot", "2000", "--aql", "0.65", "--scheme", "--stages", "2"}},
};

// The real endpoints and one that takes longer than any limit: the servers
// of these tests run this program as their worker (worker_main.hpp).
std::vector<ApiEndpoint> endpoints_and_never() {
    std::vector<ApiEndpoint> endpoints = api_endpoints();
    endpoints.push_back(ApiEndpoint{"never", {}, true, [](const Query&) {
                                        std::this_thread::sleep_for(std::chrono::seconds(30));
                                        return ApiAnswer{};
                                    }});
    return endpoints;
}

class ApiServer : public ApiTest {};

TEST_F(ApiServer, AnswersAsTheCommandLinePrints) {
    httplib::Client client = server.client();
    for (const Same& same : SAME_ANSWERS) {
        // assess says with status 3 that the plan fails a point.
        if (same.command[0] == "assess")
            expect_same_document(client, same.target, same.command, {0, 3});
        else
            expect_same_document(client, same.target, same.command);
    }
}

struct Refused {
    std::string target;
    std::string parameter;
    std::vector<std::string> command;  // the same request on the command line; empty: the API's own rule
};

const std::vector<Refused> REFUSALS{
    {"/api/curve", "plan", {"curve"}},
    {"/api/curve?plan=50/x", "plan", {"curve", "50/x"}},
    {"/api/curve?plan=50/1/4", "plan", {"curve", "50/1/4"}},
    {"/api/curve?plan=50/3/2+50/4/5", "plan", {"curve", "50/3/2+50/4/5"}},
    {"/api/curve?plan=50&plan=2&plan=80", "plan", {"curve", "50", "2", "80"}},
    {"/api/curve?plan=0/0", "plan", {"curve", "0/0"}},
    {"/api/curve?plan=0x32/1", "plan", {"curve", "0x32/1"}},
    {"/api/curve?plan=50 2", "plan", {}},  // a blank inside one value: not one plan
    {"/api/curve?plan=50/2&lot=abc", "lot", {"curve", "50/2", "--lot", "abc"}},
    {"/api/curve?plan=50/2&lot=40", "lot", {"curve", "50/2", "--lot", "40"}},
    {"/api/curve?plan=50/2&lot=100&poisson=1", "lot", {"curve", "50/2", "--lot", "100", "--poisson"}},
    {"/api/curve?plan=50/2&yield=0.5", "yield", {"curve", "50/2", "--yield", "0.5"}},
    {"/api/curve?plan=50/2&yield=nan", "yield", {"curve", "50/2", "--yield", "nan"}},
    {"/api/curve?plan=50/2&yield=", "yield", {"curve", "50/2", "--yield", ""}},
    {"/api/curve?plan=50/2&at=1,,2", "at", {"curve", "50/2", "--at", "1,,2"}},
    {"/api/curve?plan=50/2&at=-1", "at", {"curve", "50/2", "--at", "-1"}},
    {"/api/curve?plan=50/2&poisson=maybe", "poisson", {}},
    {"/api/curve?plan=50/2&yield=0.9&yield=0.95", "yield", {}},
    {"/api/curve?plan=50/2&svg=oc.svg", "svg", {}},  // no file is written on a request
    {"/api/assess?plan=132/3&uql=5", "aql", {"assess", "132/3", "--uql", "5"}},
    {"/api/assess?plan=132/3&plan=50/2&aql=1&uql=5",
     "plan",
     {"assess", "132/3", "50/2", "--aql", "1", "--uql", "5"}},
    {"/api/assess?plan=132/3&aql=5&uql=1", "aql", {"assess", "132/3", "--aql", "5", "--uql", "1"}},
    {"/api/assess?plan=132/3&aql=1&uql=5&alpha=0.7",
     "alpha",
     {"assess", "132/3", "--aql", "1", "--uql", "5", "--alpha", "0.7"}},
    {"/api/assess?plan=132/3&aql=1&uql=5&yield=0.9&beta=0.1",
     "yield",
     {"assess", "132/3", "--aql", "1", "--uql", "5", "--yield", "0.9", "--beta", "0.1"}},
    {"/api/design?aql=0&uql=5", "aql", {"design", "--aql", "0", "--uql", "5"}},
    {"/api/design?aql=1&uql=100", "uql", {"design", "--aql", "1", "--uql", "100"}},
    {"/api/design?aql=1&uql=5&stages=3", "stages", {"design", "--aql", "1", "--uql", "5", "--stages", "3"}},
    {"/api/design?aql=1&uql=5&beta=1e999", "beta", {"design", "--aql", "1", "--uql", "5", "--beta", "1e999"}},
    {"/api/design?aql=1&uql=5&plan=50/2", "plan", {}},
    {"/api/design?ltpd=5&lot=2000&process-average=1&aql=1",
     "aql",
     {"design", "--ltpd", "5", "--lot", "2000", "--process-average", "1", "--aql", "1"}},
    {"/api/curve?plan=80/2&lot-size=x", "lot-size", {"curve", "80/2", "--lot-size", "x"}},
    {"/api/standard?aql=1.0", "lot", {"standard", "--aql", "1.0"}},
    {"/api/standard?lot=1&aql=1.0", "lot", {"standard", "--lot", "1", "--aql", "1.0"}},
    {"/api/standard?lot=2e3&aql=1.0", "lot", {"standard", "--lot", "2e3", "--aql", "1.0"}},
    {"/api/standard?lot=2000", "aql", {"standard", "--lot", "2000"}},
    {"/api/standard?lot=2000&aql=1.2", "aql", {"standard", "--lot", "2000", "--aql", "1.2"}},
    {"/api/standard?lot=2000&aql=one", "aql", {"standard", "--lot", "2000", "--aql", "one"}},
    {"/api/standard?lot=2000&aql=1.0&level=IV",
     "level",
     {"standard", "--lot", "2000", "--aql", "1.0", "--level", "IV"}},
    {"/api/standard?lot=2000&aql=1.0&inspection=strict",
     "inspection",
     {"standard", "--lot", "2000", "--aql", "1.0", "--inspection", "strict"}},
    {"/api/standard?lot=2000&aql=1.0&stages=3",
     "stages",
     {"standard", "--lot", "2000", "--aql", "1.0", "--stages", "3"}},
    {"/api/standard?lot=2000&aql=1.0&yield=0.5",
     "yield",
     {"standard", "--lot", "2000", "--aql", "1.0", "--yield", "0.5"}},
    {"/api/standard?lot=2000&aql=1.0&finite=maybe", "finite", {}},
    {"/api/standard?lot=2000&aql=1.0&rules=1", "rules", {}},  // the rules are the command line's text
};

TEST_F(ApiServer, RefusesWhatTheCommandLineRefusesAndGoesOnAnswering) {
    httplib::Client client = server.client();
    for (const Refused& refused : REFUSALS) {
        expect_same_refusal(client, refused.target, refused.parameter, refused.command);
        const httplib::Result after = client.Get("/api/curve?plan=50/2");
        ASSERT_TRUE(after) << "after " << refused.target;
        EXPECT_EQ(after->status, 200) << "after " << refused.target;
    }
}

// A request no plan can meet is answered, not refused: the document says why.
TEST_F(ApiServer, SaysWhyNoPlanMeetsADesignRequest) {
    httplib::Client client = server.client();
    const nlohmann::json document =
        expect_answered_refusal(client, "/api/design?aql=5&uql=6&lot=10",
                                {"design", "--aql", "5", "--uql", "6", "--lot", "10", "--json"});
    EXPECT_TRUE(document.at("plans").empty());
}

// Requests whose computation has no bound of its own are cut off at the
// server's limit, and the server answers on.
TEST(ApiServerLimits, CutsOffAnswersPastTheTimeLimit) {
    ServerLimits limits;
    limits.answer_time = std::chrono::milliseconds(200);
    // An answer that takes longer than any limit, beside the real endpoints,
    // and a real request within the commands' work limit whose exact OC takes
    // most of a second.
    RunningServer server(std::string(classroom_page()), endpoints_and_never(), limits);
    httplib::Client client = server.client();
    for (const char* target : {"/api/never", "/api/curve?plan=3000/0/3000%2B3000/2999/3000"}) {
        const httplib::Result answer = client.Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->status, 422) << target;
        const httplib::Result after = client.Get("/api/curve?plan=50/2");
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, 200);
    }
}

TEST_F(ApiServer, ServesThePageWithItsScriptInline) {
    const httplib::Result page = server.client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<script>\n"), std::string::npos);
    EXPECT_NE(page->body.find("<style>\n"), std::string::npos);
    EXPECT_EQ(page->body.find("classroom.js"), std::string::npos);
    // Nothing is fetched from elsewhere: the one address is the name of the
    // SVG namespace.
    std::string text = page->body;
    const std::string svg_namespace = "http://www.w3.org/2000/svg";
    for (std::size_t at; (at = text.find(svg_namespace)) != std::string::npos;)
        text.erase(at, svg_namespace.size());
    for (const char* reference : {"http:", "https:", "src=", "@import", "url("}) {
        EXPECT_EQ(text.find(reference), std::string::npos) << reference;
    }
}

}  // namespace
}  // namespace varnoke::plan

int main(int argc, char** argv) {
    return varnoke::plan::testing::test_main(argc, argv, varnoke::plan::endpoints_and_never);
}
