// varnoke-plan serve as a user runs it: it prints the address to open,
// answers there, logs each request, and stops cleanly on SIGINT and SIGTERM;
// bad options, an address it cannot listen on and a closed standard output
// are one line each; a loopback address is one whatever it is typed as; an
// answer's memory is bounded, and no answer outlives a killed server.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "program_run.hpp"
#include "raw_client.hpp"
#include "serve_process.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::run_program;
using testing::ServeProcess;

ServeProcess serve(std::vector<std::string> options) {
    options.insert(options.begin(), "serve");
    return ServeProcess(VARNOKE_PLAN_PROGRAM, options);
}

httplib::Client client_of(int port) {
    httplib::Client client("127.0.0.1", port);
    // Answers come from a process each: give a loaded (or sanitized) build time.
    client.set_read_timeout(std::chrono::seconds(30));
    return client;
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, PrintsTheAddressAnswersThereLogsAndStopsCleanly) {
    ServeProcess server = serve({"--port", "0"});
    const int port = server.port();
    ASSERT_GT(port, 0);

    httplib::Client client = client_of(port);
    const httplib::Result page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const httplib::Result curve = client.Get("/api/curve?plan=50/2");
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->status, 200);
    const httplib::Result refused = client.Get("/api/curve?plan=" + std::string(300, '5') + "&yield=0.9");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    EXPECT_EQ(server.stop_with(GetParam()), 0);
    EXPECT_EQ(server.rest_of_output(), "Open it in a browser; stop with Ctrl-C.\n");
    // One line per request: the time, the method, the target with long
    // values cut, the status and the milliseconds.
    const std::string log = server.error_output();
    const std::string stamp = R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z )";
    const std::regex expected(
        stamp + R"(GET / 200 [0-9]+ ms\n)" + stamp + R"(GET /api/curve\?plan=50/2 200 [0-9]+ ms\n)" + stamp +
        "GET /api/curve\\?plan=" + std::string(200, '5') + R"(\.\.\.&yield=0\.9 400 [0-9]+ ms\n)");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
    httplib::Client after("127.0.0.1", port);
    after.set_connection_timeout(std::chrono::seconds(1));
    EXPECT_FALSE(after.Get("/"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& signal_info) {
                             return std::string(signal_info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST(ServeProgram, QuietLogsNothing) {
    ServeProcess server = serve({"--port", "0", "--quiet"});
    const int port = server.port();
    ASSERT_GT(port, 0);
    httplib::Client client = client_of(port);
    ASSERT_TRUE(client.Get("/api/curve?plan=50/2"));
    ASSERT_TRUE(client.Get("/nothing"));
    EXPECT_EQ(server.stop_with(SIGTERM), 0);
    EXPECT_EQ(server.error_output(), "");
}

// A log that nobody reads (a terminal stopped with Ctrl-S, a pipe) fills up
// and blocks its writes: the answers go on, lines are dropped, and a stop
// still ends the server at once.
TEST(ServeProgram, ALogNobodyReadsHoldsUpNoAnswer) {
    ServeProcess server = serve({"--port", "0"});
    const int port = server.port();
    ASSERT_GT(port, 0);
    httplib::Client client = client_of(port);
    client.set_read_timeout(std::chrono::seconds(5 * testing::SLOWDOWN));
    int answered = 0;
    for (int i = 0; i < 4000; ++i) {
        // A line of some 150 bytes each: 600 kB in all, ten times a pipe's.
        const httplib::Result result = client.Get("/api?" + std::string(100, 'x'));
        if (result && result->status == 200) ++answered;
    }
    EXPECT_EQ(answered, 4000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop_with(SIGTERM), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(testing::SLOWDOWN));
    const std::string log = server.error_output();
    // The pipe held some of the lines, not all of them.
    EXPECT_GT(std::count(log.begin(), log.end(), '\n'), 100);
    EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 4000);
}

TEST(ServeProgram, RefusesBadOptions) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--port", "65536"}, "--port 65536: is not a port number 0 ... 65535"},
        {{"--port", "99999999999"}, "--port 99999999999: is not a port number 0 ... 65535"},
        {{"--port", "-1"}, "--port -1: "},
        {{"--port", "http"}, "--port http: "},
        {{"--port", ""}, "--port: "},
        {{"--host", ""}, "--host: "},
        {{"--quiet=maybe"}, "--quiet"},
        {{"extra"}, "extra"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"serve"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testing::ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err.rfind("varnoke-plan: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(ServeProgram, SaysInOneLineWhenItCannotListen) {
    ServeProcess first = serve({"--port", "0"});
    const int port = first.port();
    ASSERT_GT(port, 0);
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--port", std::to_string(port)},
         "varnoke-plan: cannot listen on 127.0.0.1 port " + std::to_string(port) +
             ": Address already in use\n"},
        {{"--host", "nosuch.invalid"},
         "varnoke-plan: cannot listen on nosuch.invalid port 8080: not an address of this machine, nor a "
         "name the "
         "resolver knows\n"},
        {{"--host", "192.0.2.1", "--port", "0"},
         "varnoke-plan: cannot listen on 192.0.2.1 port 0: Cannot assign requested address\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"serve"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testing::ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(first.stop_with(SIGTERM), 0);
}

// With nowhere to print the address the server is of no use: it does not
// start, and says so in the one line of a write error.
TEST(ServeProgram, WithStandardOutputClosedSaysSoOnceAndDoesNotServe) {
    const testing::ProgramRun run =
        testing::run_shell(std::string("exec ") + VARNOKE_PLAN_PROGRAM + " serve --port 0 >&-");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnoke-plan: write error: Bad file descriptor\n");
}

// The address bound decides, not the text typed: every spelling of a
// loopback address prints it as such, warns of nothing, and keeps the check
// of the Host name; 0.0.0.0 warns.
TEST(ServeProgram, ClassifiesTheAddressItIsBoundTo) {
    struct Case {
        std::string host;
        std::string printed;
        bool loopback;
    };
    const std::vector<Case> cases{
        {"127.0.0.1", "127.0.0.1", true}, {"127.1", "127.0.0.1", true},     {"2130706433", "127.0.0.1", true},
        {"0x7f.1", "127.0.0.1", true},    {"127.0.0.2", "127.0.0.2", true}, {"0.0.0.0", "0.0.0.0", false},
    };
    for (const Case& c : cases) {
        ServeProcess server = serve({"--host", c.host, "--port", "0", "--quiet"});
        const std::string line = server.first_line();
        std::smatch match;
        const std::regex address("^Serving the classroom page at http://" +
                                 std::regex_replace(c.printed, std::regex(R"(\.)"), R"(\.)") +
                                 ":([0-9]+)/\n$");
        ASSERT_TRUE(std::regex_match(line, match, address)) << c.host << ": " << line;
        const int port = std::stoi(match[1]);
        httplib::Client client(c.printed == "0.0.0.0" ? "127.0.0.1" : c.printed, port);
        client.set_read_timeout(std::chrono::seconds(30));
        const httplib::Result own = client.Get("/api", {{"Host", "127.0.0.1:" + std::to_string(port)}});
        ASSERT_TRUE(own) << c.host;
        EXPECT_EQ(own->status, 200) << c.host;
        const httplib::Result foreign =
            client.Get("/api", {{"Host", "rebound.example:" + std::to_string(port)}});
        ASSERT_TRUE(foreign) << c.host;
        EXPECT_EQ(foreign->status, c.loopback ? 421 : 200) << c.host;
        EXPECT_EQ(server.stop_with(SIGTERM), 0) << c.host;
        const std::string warning =
            "varnoke-plan: warning: listening on 0.0.0.0: every machine that can reach "
            "this one can use the server\n";
        EXPECT_EQ(server.error_output(), c.loopback ? "" : warning) << c.host;
    }
}

// A request that would need 8 GB: refused with 422 and a message in
// moments, the server's own memory untouched, and the server answers on.
// (Should the command come to refuse such a plan itself, before it
// computes, its refusal is the answer; the server must still not grow.)
TEST(ServeProgram, BoundsTheMemoryOfAnAnswer) {
    if (testing::UNDER_SANITIZER) GTEST_SKIP() << "a sanitizer's allocator does not fail an allocation";
    ServeProcess server = serve({"--port", "0", "--quiet"});
    const int port = server.port();
    ASSERT_GT(port, 0);
    const long resident_before = testing::status_kb(server.pid(), "VmRSS");
    httplib::Client client = client_of(port);
    const httplib::Result answer =
        client.Get("/api/curve?plan=1000000000/0/1000000000%2B1000000000/999999999/1000000000");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->status == 422 || answer->status == 400) << answer->status << " " << answer->body;
    EXPECT_NE(answer->body.find("memory"), std::string::npos) << answer->body;
    EXPECT_LT(testing::status_kb(server.pid(), "VmHWM") - resident_before, 32 * 1024);
    const httplib::Result after = client.Get("/api/curve?plan=50/2");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(server.stop_with(SIGTERM), 0);
}

// SIGKILL leaves the server no moment to stop its answers: each dies with
// it. The request is a design search that runs for minutes (or, bounded, for
// as long as its work limit allows, seconds): its process is seen first.
TEST(ServeProgram, NoAnswerOutlivesAKilledServer) {
    ServeProcess server = serve({"--port", "0", "--quiet"});
    const int port = server.port();
    ASSERT_GT(port, 0);
    testing::RawConnection client(port);
    ASSERT_TRUE(client.send(testing::get_request("/api/design?aql=0.0001&uql=0.0002&stages=2", port)));
    const std::vector<pid_t> workers = testing::wait_for_children(server.pid(), std::chrono::seconds(10));
    ASSERT_EQ(workers.size(), 1u) << "no answer in progress to watch";
    EXPECT_EQ(server.stop_with(SIGKILL), -1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(testing::SLOWDOWN);
    while (!testing::has_ended(workers[0]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(testing::has_ended(workers[0])) << "process " << workers[0] << " outlived the server";
    if (!testing::has_ended(workers[0])) kill(workers[0], SIGKILL);  // not left behind by a failure
}

}  // namespace
}  // namespace varnoke::plan
