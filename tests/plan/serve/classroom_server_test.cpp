// The server's own rules, with endpoints made for the test: routing,
// methods, the query checks, the loopback-name and cross-site checks, long
// requests sharing a few workers, the time and memory of an answer, and the
// stop.
#include "plan/serve/classroom_server.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "plan/serve/answer_job.hpp"
#include "plan/serve/api_query.hpp"
#include "raw_client.hpp"
#include "running_server.hpp"
#include "serve_process.hpp"
#include "test_endpoints.hpp"
#include "worker_main.hpp"

namespace varnoke::plan {
namespace {

using testing::RunningServer;
using testing::test_endpoints;

const std::string PAGE = "<!DOCTYPE html><title>test page</title>";

nlohmann::json body_of(const httplib::Result& result) {
    return nlohmann::json::parse(result->body);
}

TEST(ClassroomServer, ServesThePageAndTheApiIndex) {
    RunningServer server(PAGE, test_endpoints());
    ASSERT_GT(server.port(), 0);
    httplib::Client client = server.client();

    const httplib::Result page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, PAGE);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);

    for (const char* path : {"/api", "/api/"}) {
        const httplib::Result index = client.Get(path);
        ASSERT_TRUE(index) << path;
        EXPECT_EQ(index->status, 200) << path;
        EXPECT_EQ(index->get_header_value("Content-Type"), "application/json");
        const nlohmann::json document = body_of(index);
        ASSERT_EQ(document["endpoints"].size(), 6u);
        EXPECT_EQ(document["endpoints"][2]["name"], "echo");
        EXPECT_EQ(document["endpoints"][2]["parameters"][0],
                  (nlohmann::json{{"name", "word"}, {"repeatable", true}}));
    }
}

TEST(ClassroomServer, PassesRepeatedParametersInOrderAndDecoded) {
    RunningServer server(PAGE, test_endpoints());
    httplib::Client client = server.client();
    // A plus sign is a plus sign, as plans are written (50/1/4+50/4/5); a
    // blank is %20.
    const httplib::Result result =
        client.Get("/api/echo?word=50%2F2&n=3&word=80/7&word=1+2%2B3&word=a%20b&word=&&word=80/7&word=%zz%4");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(body_of(result),
              (nlohmann::json{{"words", {"50/2", "80/7", "1+2+3", "a b", "", "80/7", "%zz%4"}}, {"n", "3"}}));
}

// Every refusal is a JSON error that names the parameter, and the server
// goes on answering.
TEST(ClassroomServer, RefusesBadQueriesNamingTheParameter) {
    RunningServer server(PAGE, test_endpoints());
    httplib::Client client = server.client();
    const std::string long_value(MAX_QUERY_VALUE_LENGTH + 1, '7');
    std::string many = "/api/echo?";
    for (std::size_t i = 0; i <= MAX_QUERY_PARAMETERS; ++i)
        many += "word=x&";

    struct Case {
        std::string target;
        std::string parameter;
        std::string message_part;
    };
    const std::vector<Case> cases{
        {"/api/echo?n=x", "n", "n x: is not a digit 1 ... 9"},
        {"/api/echo?n=3&n=4", "n", "is given more than once"},
        {"/api/echo?colour=red", "colour", "is not a parameter of /api/echo (it takes word, n)"},
        {"/api/echo?=5", "query", "without a parameter name"},
        {"/api/echo?word=" + long_value, "word", "value too long"},
        {many, "word", "too many parameters"},
        // Bytes that are not UTF-8 are echoed with replacement characters.
        {"/api/echo?n=%FF%FE", "n", "is not a digit"},
    };
    for (const Case& c : cases) {
        const httplib::Result result = client.Get(c.target);
        ASSERT_TRUE(result) << c.target;
        EXPECT_EQ(result->status, 400) << c.target;
        const nlohmann::json error = body_of(result)["error"];
        EXPECT_EQ(error["parameter"], c.parameter) << c.target;
        EXPECT_NE(error["message"].get<std::string>().find(c.message_part), std::string::npos)
            << c.target << ": " << error["message"];
    }
    const httplib::Result after = client.Get("/api/echo?n=5");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST(ClassroomServer, AnswersOnlyGetAndHeadOnlyAtItsPaths) {
    RunningServer server(PAGE, test_endpoints());
    httplib::Client client = server.client();

    for (const char* path :
         {"/index.html", "/api/nothing", "/api/echo/more", "/apiecho", "/../etc/passwd", "/favicon.ico"}) {
        const httplib::Result result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_TRUE(body_of(result).contains("error")) << path;
    }

    const httplib::Result head = client.Head("/api/echo?n=2");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());

    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE", "CONNECT"}) {
        httplib::Request request;
        request.method = method;
        request.path = "/api/echo";
        const httplib::Result result = client.send(request);
        ASSERT_TRUE(result) << method;
        EXPECT_EQ(result->status, 405);
        EXPECT_EQ(result->get_header_value("Allow"), "GET, HEAD");
    }

    const httplib::Result too_long = client.Get("/api/echo?word=" + std::string(10000, 'x'));
    ASSERT_TRUE(too_long);
    EXPECT_EQ(too_long->status, 414);
}

// A page served from another name that resolves to 127.0.0.1 cannot use the
// server; loopback names can.
TEST(ClassroomServer, OnLoopbackAnswersOnlyLoopbackNames) {
    RunningServer server(PAGE, test_endpoints());
    httplib::Client client = server.client();
    const std::string port = std::to_string(server.port());
    for (const std::string& host :
         std::vector<std::string>{"127.0.0.1:" + port, "localhost:" + port, "[::1]:" + port, "127.0.0.2"}) {
        const httplib::Result result = client.Get("/api/echo", {{"Host", host}});
        ASSERT_TRUE(result) << host;
        EXPECT_EQ(result->status, 200) << host;
    }
    for (const std::string& host :
         std::vector<std::string>{"evil.example:" + port, "127.0.0.1.example", "0.0.0.0:" + port}) {
        const httplib::Result result = client.Get("/api/echo", {{"Host", host}});
        ASSERT_TRUE(result) << host;
        EXPECT_EQ(result->status, 421) << host;
    }
}

// Two workers of four for long requests, one more long one may wait: a
// fourth long request is refused (503), the third waits for the first to
// end, and a short request is answered at once all the while.
TEST(ClassroomServer, LongRequestsLeaveWorkersForShortOnes) {
    ServerLimits limits;
    limits.workers = 4;
    limits.long_running_workers = 2;
    limits.long_running_waiting = 1;
    RunningServer server(PAGE, test_endpoints(), limits);

    const auto slow_request = [&](int ms) {
        return std::async(std::launch::async, [&server, ms] {
            httplib::Client client = server.client();
            const httplib::Result result = client.Get("/api/slow?ms=" + std::to_string(ms));
            return result ? result->status : -1;
        });
    };
    std::vector<std::future<int>> slow;
    for (int i = 0; i < 2; ++i)
        slow.push_back(slow_request(3000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // both are running by now
    const auto waiting_since = std::chrono::steady_clock::now();
    std::future<int> waiting = slow_request(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it waits by now

    httplib::Client client = server.client();
    const httplib::Result refused = client.Get("/api/slow");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
    const auto quick_since = std::chrono::steady_clock::now();
    const httplib::Result quick = client.Get("/api/echo?n=1");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - quick_since, std::chrono::seconds(testing::SLOWDOWN));

    EXPECT_EQ(waiting.get(), 200);
    EXPECT_GT(std::chrono::steady_clock::now() - waiting_since, std::chrono::seconds(2));  // after a slow one
    for (std::future<int>& status : slow)
        EXPECT_EQ(status.get(), 200);
    const httplib::Result again = client.Get("/api/slow");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

// An answer past the time limit is abandoned, its work stopped; one that
// dies is an internal error; the server answers on.
TEST(ClassroomServer, StopsAnAnswerAtTheTimeLimit) {
    ServerLimits limits;
    limits.answer_time = std::chrono::milliseconds(300);
    RunningServer server(PAGE, test_endpoints(), limits);
    httplib::Client client = server.client();

    const auto start = std::chrono::steady_clock::now();
    const httplib::Result late = client.Get("/api/slow?ms=20000");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 422);
    EXPECT_NE(
        body_of(late)["error"]["message"].get<std::string>().find("longer than the server allows (0.3 s)"),
        std::string::npos)
        << late->body;
    EXPECT_LT(waited, std::chrono::seconds(10));

    const httplib::Result in_time = client.Get("/api/slow?ms=10");
    ASSERT_TRUE(in_time);
    EXPECT_EQ(in_time->status, 200);

    const httplib::Result crashed = client.Get("/api/crash");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(crashed->status, 500);
    EXPECT_EQ(body_of(crashed)["error"]["message"], "internal error");
    const httplib::Result after = client.Get("/api/echo?n=2");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST(ClassroomServer, StopsCleanlyAndFreesThePort) {
    RunningServer server(PAGE, test_endpoints());
    const int port = server.port();
    ASSERT_TRUE(server.client().Get("/api/echo"));
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.running());
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(1));
    EXPECT_FALSE(client.Get("/"));

    // The port can be bound again at once.
    ClassroomServer again(PAGE, test_endpoints());
    EXPECT_EQ(again.bind("127.0.0.1", port), port);
}

TEST(ClassroomServer, AStopBeforeServingEndsServeAtOnce) {
    ClassroomServer server(PAGE, test_endpoints());
    ASSERT_GT(server.bind("127.0.0.1", 0), 0);
    server.stop();
    std::future<bool> served = std::async(std::launch::async, [&] { return server.serve(); });
    ASSERT_EQ(served.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(served.get());
}

TEST(ClassroomServer, ReportsAnAddressItCannotBind) {
    ClassroomServer first(PAGE, test_endpoints());
    const int port = first.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    ClassroomServer second(PAGE, test_endpoints());
    EXPECT_EQ(second.bind("127.0.0.1", port), -1);
    ClassroomServer third(PAGE, test_endpoints());
    EXPECT_EQ(third.bind("no-such-host.invalid", 0), -1);
}

TEST(ServerUrl, BracketsIpv6AndRecognisesLoopback) {
    EXPECT_EQ(server_url("127.0.0.1", 8080), "http://127.0.0.1:8080/");
    EXPECT_EQ(server_url("::1", 80), "http://[::1]:80/");
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1"})
        EXPECT_TRUE(is_loopback_host(host));
    for (const char* host :
         {"0.0.0.0", "192.168.1.2", "127.0.0", "127.0.0.1.example", "localhost.example", "::", ""}) {
        EXPECT_FALSE(is_loopback_host(host)) << host;
    }
}

// A request that would need more memory than the server allows is refused
// with 422 and a message; one within the limit is answered; the server
// answers on. (A sanitizer's allocator reserves its memory up front and ends
// the process rather than fail an allocation: the bound is not seen there.)
TEST(ClassroomServer, BoundsTheMemoryOfAnAnswer) {
    if (testing::UNDER_SANITIZER) GTEST_SKIP() << "a sanitizer's allocator does not fail an allocation";
    ServerLimits limits;
    limits.answer_memory = std::size_t{64} << 20;
    RunningServer server(PAGE, test_endpoints(), limits);
    httplib::Client client = server.client();

    const httplib::Result too_much = client.Get("/api/hog?mib=1024");
    ASSERT_TRUE(too_much);
    EXPECT_EQ(too_much->status, 422);
    EXPECT_EQ(
        body_of(too_much)["error"]["message"],
        "this request needs more memory than the server allows for one answer (64 MiB); the command line "
        "has no such limit");
    const httplib::Result within = client.Get("/api/hog?mib=32");
    ASSERT_TRUE(within);
    EXPECT_EQ(within->status, 200);
    EXPECT_EQ(body_of(within)["blocks"], 2);
    const httplib::Result after = client.Get("/api/echo?n=2");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

// The process of an answer inherits no descriptor but its standard three:
// not the listening socket, not a file this process left open on exec.
TEST(ClassroomServer, StartsEachAnswerWithItsStandardDescriptorsOnly) {
    const int leaked = open("/dev/null", O_RDONLY);  // no O_CLOEXEC
    ASSERT_GE(leaked, 0);
    RunningServer server(PAGE, test_endpoints());
    const httplib::Result answer = server.client().Get("/api/descriptors");
    close(leaked);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    // 0, 1, 2 and the one that lists the directory.
    const std::vector<int> open_ones = body_of(answer)["open"];
    ASSERT_EQ(open_ones.size(), 4u) << answer->body;
    EXPECT_EQ(open_ones[0], 0);
    EXPECT_EQ(open_ones[1], 1);
    EXPECT_EQ(open_ones[2], 2);
}

// A page of another site cannot make a visitor's browser use the API; the
// server's own page, an address typed in the browser and a script can.
TEST(ClassroomServer, RefusesApiRequestsFromOtherSites) {
    RunningServer server(PAGE, test_endpoints());
    httplib::Client client = server.client();
    const std::string own = "http://127.0.0.1:" + std::to_string(server.port());
    struct Case {
        httplib::Headers headers;
        int status;
    };
    const std::vector<Case> cases{
        {{}, 200},
        {{{"Sec-Fetch-Site", "same-origin"}}, 200},
        {{{"Sec-Fetch-Site", "none"}}, 200},
        {{{"Sec-Fetch-Site", "cross-site"}}, 403},
        {{{"Sec-Fetch-Site", "same-site"}}, 403},  // another port of the same host
        {{{"Origin", own}}, 200},
        {{{"Origin", "http://evil.example"}}, 403},
        {{{"Origin", "null"}}, 403},
        {{{"Origin", own + "0"}}, 403},
        {{{"Origin", own}, {"Sec-Fetch-Site", "cross-site"}}, 403},
    };
    for (const Case& c : cases) {
        for (const char* path : {"/api/echo?n=1", "/api"}) {
            const httplib::Result result = client.Get(path, c.headers);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, c.status) << path << " " << c.headers.size();
            if (c.status == 403) {
                EXPECT_NE(body_of(result)["error"]["message"].get<std::string>().find("another site"),
                          std::string::npos);
            }
        }
    }
    // The page itself may be linked from anywhere.
    const httplib::Result page = client.Get("/", {{"Sec-Fetch-Site", "cross-site"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

// The server's stop ends answers in progress at once: their processes are
// killed, and serve() returns within moments.
TEST(ClassroomServer, AStopAbandonsAnswersInProgress) {
    RunningServer server(PAGE, test_endpoints());
    std::future<int> waiting = std::async(std::launch::async, [&] {
        httplib::Client client = server.client();
        const httplib::Result result = client.Get("/api/spin");
        return result ? result->status : -1;
    });
    const std::vector<pid_t> workers = testing::wait_for_children(getpid(), std::chrono::seconds(10));
    ASSERT_EQ(workers.size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(server.stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(testing::SLOWDOWN));
    EXPECT_TRUE(testing::has_ended(workers[0]));
    EXPECT_EQ(waiting.get(), -1);  // the connection was closed without an answer
}

// After SIGKILL of the server (another process here: a test program that
// serves these endpoints), the process of an answer in progress does not
// run on: it is killed with its parent.
TEST(ClassroomServer, NoAnswerOutlivesAKilledServer) {
    testing::ServeProcess serving("/proc/self/exe", {"test-server"});
    const std::string line = serving.first_line();
    ASSERT_EQ(line.rfind("port ", 0), 0u) << line;
    const int port = std::stoi(line.substr(5));
    testing::RawConnection client(port);
    ASSERT_TRUE(client.send(testing::get_request("/api/slow?ms=600000", port)));
    const std::vector<pid_t> workers = testing::wait_for_children(serving.pid(), std::chrono::seconds(10));
    ASSERT_EQ(workers.size(), 1u);
    // Seen at once, the child may not have begun its program yet.
    const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string arguments;
    while (std::chrono::steady_clock::now() < started) {
        std::ifstream command_line("/proc/" + std::to_string(workers[0]) + "/cmdline");
        arguments.assign(std::istreambuf_iterator<char>(command_line), std::istreambuf_iterator<char>());
        if (arguments.find(ANSWER_WORKER_COMMAND) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(arguments.find(ANSWER_WORKER_COMMAND), std::string::npos);

    EXPECT_EQ(serving.stop_with(SIGKILL), -1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * testing::SLOWDOWN);
    while (!testing::has_ended(workers[0]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(testing::has_ended(workers[0])) << "process " << workers[0] << " outlived the server";
    if (!testing::has_ended(workers[0])) kill(workers[0], SIGKILL);  // not left behind by a failure
}

// `serve_tests test-server`: the test endpoints on a free port of 127.0.0.1
// until SIGTERM, the port printed as "port N".
int run_test_server() {
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    ClassroomServer server(PAGE, test_endpoints());
    const int port = server.bind("127.0.0.1", 0);
    if (port < 0) return 1;
    std::printf("port %d\n", port);
    std::fflush(stdout);
    std::thread watcher([&] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        server.stop();
    });
    const bool served = server.serve();
    watcher.join();
    return served ? 0 : 1;
}

}  // namespace
}  // namespace varnoke::plan

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "test-server") return varnoke::plan::run_test_server();
    return varnoke::plan::testing::test_main(argc, argv, varnoke::plan::testing::test_endpoints);
}
