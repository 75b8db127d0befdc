// The API answers as the command line does: the server every API test runs,
// and the checks each family's test makes of its endpoints against the
// built varnoke-plan, written once.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
#include "program_run.hpp"
#include "running_server.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan::testing {

// The page and the real endpoints on a free port, for the life of a test.
class ApiTest : public ::testing::Test {
protected:
    RunningServer server{std::string(classroom_page()), api_endpoints()};

    // The JSON document of `target`, which must answer `status`.
    nlohmann::json get(const std::string& target, int status = 200) {
        const httplib::Result answer = server.client().Get(target);
        EXPECT_TRUE(answer) << target;
        if (!answer) return {};
        EXPECT_EQ(answer->status, status) << target << ": " << answer->body;
        return nlohmann::json::parse(answer->body);
    }
};

// `target`'s document is the one `command --json` prints, and the command
// ends with one of `statuses` (assess and decide say 3 of a plan that fails
// or a lot rejected).
inline void expect_same_document(httplib::Client& client, const std::string& target,
                                 std::vector<std::string> command,
                                 std::initializer_list<int> statuses = {0}) {
    command.push_back("--json");
    const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
    ASSERT_NE(std::find(statuses.begin(), statuses.end(), run.status), statuses.end())
        << target << ": status " << run.status << "\n"
        << run.err;
    const httplib::Result answer = client.Get(target);
    ASSERT_TRUE(answer) << target;
    EXPECT_EQ(answer->status, 200) << target << ": " << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json") << target;
    EXPECT_EQ(nlohmann::json::parse(answer->body), nlohmann::json::parse(run.out)) << target;
}

// `target` is refused with 400 on `parameter`, and the command line, given
// `command`, refuses it with status 2 and a message that holds the API's
// problem; an empty `command` is a rule of the API's own.
inline void expect_same_refusal(httplib::Client& client, const std::string& target,
                                const std::string& parameter, const std::vector<std::string>& command) {
    const httplib::Result answer = client.Get(target);
    ASSERT_TRUE(answer) << target;
    EXPECT_EQ(answer->status, 400) << target << ": " << answer->body;
    const nlohmann::json error = nlohmann::json::parse(answer->body).at("error");
    EXPECT_EQ(error.at("parameter"), parameter) << target << ": " << answer->body;
    const std::string problem = error.at("problem");
    EXPECT_FALSE(problem.empty()) << target;
    if (command.empty()) return;
    const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
    EXPECT_EQ(run.status, 2) << target;
    EXPECT_NE(run.err.find(problem), std::string::npos)
        << target << ": the command says " << run.err << " and the API " << problem;
}

// A request that nothing meets: `command` fails with status 1, and `target`
// answers 200 with a document whose refusal the command's message holds.
// Returns the document, for what each family's document says beside it.
inline nlohmann::json expect_answered_refusal(httplib::Client& client, const std::string& target,
                                              const std::vector<std::string>& command) {
    const ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, command);
    EXPECT_EQ(run.status, 1) << target;
    const httplib::Result answer = client.Get(target);
    EXPECT_TRUE(answer) << target;
    if (!answer) return {};
    EXPECT_EQ(answer->status, 200) << target;
    const nlohmann::json document = nlohmann::json::parse(answer->body);
    const std::string refusal = document.at("refusal");
    EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err << " / " << refusal;
    return document;
}

}  // namespace varnoke::plan::testing
