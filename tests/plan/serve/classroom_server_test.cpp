// The server's own rules, with an endpoint made for the test: routing,
// methods, the query checks, the loopback-name check, long requests sharing
// a few workers, and the stop.
#include "plan/serve/classroom_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "plan/serve/api_query.hpp"
#include "running_server.hpp"

namespace varnoke::plan {
namespace {

using testing::RunningServer;

const std::string PAGE = "<!DOCTYPE html><title>test page</title>";

// "echo" answers {"words": [...], "n": ...} and refuses n that is not "1"
// ... "9", as a command's check would; "slow" takes `ms` milliseconds;
// "crash" dies.
struct Endpoints {
    std::vector<ApiEndpoint> make() {
        ApiEndpoint echo{"echo", {{"word", true}, {"n"}}, false, [](const Query& query) {
                             const std::string* n = value_of(query, "n");
                             if (n != nullptr && (n->size() != 1 || (*n)[0] < '1' || (*n)[0] > '9')) {
                                 return refusal(RequestError{"n", *n, "is not a digit 1 ... 9"});
                             }
                             return ApiAnswer{200, {{"words", values_of(query, "word")}, {"n", n ? *n : ""}}};
                         }};
        ApiEndpoint slow{"slow", {{"ms"}}, true, [](const Query& query) {
                             const std::string* ms = value_of(query, "ms");
                             std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::stoi(*ms) : 0));
                             return ApiAnswer{200, {{"done", true}}};
                         }};
        ApiEndpoint crash{"crash", {}, false, [](const Query&) -> ApiAnswer { std::abort(); }};
        return {echo, slow, crash};
    }
};

nlohmann::json body_of(const httplib::Result& result) {
    return nlohmann::json::parse(result->body);
}

TEST(ClassroomServer, ServesThePageAndTheApiIndex) {
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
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
        ASSERT_EQ(document["endpoints"].size(), 3u);
        EXPECT_EQ(document["endpoints"][1]["name"], "echo");
        EXPECT_EQ(document["endpoints"][1]["parameters"][0],
                  (nlohmann::json{{"name", "word"}, {"repeatable", true}}));
    }
}

TEST(ClassroomServer, PassesRepeatedParametersInOrderAndDecoded) {
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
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
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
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
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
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
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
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

TEST(ClassroomServer, LongRequestsLeaveWorkersForShortOnes) {
    Endpoints endpoints;
    ServerLimits limits;
    limits.workers = 4;
    limits.long_running_workers = 2;
    RunningServer server(PAGE, endpoints.make(), limits);

    std::vector<std::future<int>> slow;
    for (int i = 0; i < 2; ++i) {
        slow.push_back(std::async(std::launch::async, [&] {
            httplib::Client client = server.client();
            const httplib::Result result = client.Get("/api/slow?ms=3000");
            return result ? result->status : -1;
        }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // both are running by now

    httplib::Client client = server.client();
    const httplib::Result third = client.Get("/api/slow");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 503);
    EXPECT_EQ(third->get_header_value("Retry-After"), "1");
    const httplib::Result quick = client.Get("/api/echo?n=1");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);

    for (std::future<int>& status : slow)
        EXPECT_EQ(status.get(), 200);
    const httplib::Result again = client.Get("/api/slow");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

// An answer past the time limit is abandoned, its work stopped; one that
// dies is an internal error; the server answers on.
TEST(ClassroomServer, StopsAnAnswerAtTheTimeLimit) {
    Endpoints endpoints;
    ServerLimits limits;
    limits.answer_time = std::chrono::milliseconds(300);
    RunningServer server(PAGE, endpoints.make(), limits);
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
    Endpoints endpoints;
    RunningServer server(PAGE, endpoints.make());
    const int port = server.port();
    ASSERT_TRUE(server.client().Get("/api/echo"));
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.running());
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(1));
    EXPECT_FALSE(client.Get("/"));

    // The port can be bound again at once.
    ClassroomServer again(PAGE, endpoints.make());
    EXPECT_EQ(again.bind("127.0.0.1", port), port);
}

TEST(ClassroomServer, AStopBeforeServingEndsServeAtOnce) {
    Endpoints endpoints;
    ClassroomServer server(PAGE, endpoints.make());
    ASSERT_GT(server.bind("127.0.0.1", 0), 0);
    server.stop();
    std::future<bool> served = std::async(std::launch::async, [&] { return server.serve(); });
    ASSERT_EQ(served.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(served.get());
}

TEST(ClassroomServer, ReportsAnAddressItCannotBind) {
    Endpoints endpoints;
    ClassroomServer first(PAGE, endpoints.make());
    const int port = first.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    ClassroomServer second(PAGE, endpoints.make());
    EXPECT_EQ(second.bind("127.0.0.1", port), -1);
    ClassroomServer third(PAGE, endpoints.make());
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

}  // namespace
}  // namespace varnoke::plan
