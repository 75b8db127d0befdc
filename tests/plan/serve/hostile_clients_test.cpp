// varnoke-plan serve against clients that no browser would be: request lines
// and header blocks past their bounds or without end, heads that come too
// slowly, connections that sit idle, bodies that would carry a second
// request, ranges that would multiply the page, and a stop in the middle of
// all of it. Each is written byte for byte on a socket of its own; the
// server must refuse it with the right status, close it, keep its memory,
// and go on answering everyone else within a second.
#include <signal.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_client.hpp"
#include "serve_process.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using namespace std::chrono_literals;
using testing::get_request;
using testing::RawConnection;
using testing::statuses_in;

constexpr std::chrono::milliseconds SECOND{1000 * testing::SLOWDOWN};

class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        port = server.port();
        ASSERT_GT(port, 0);
        resident_at_start = testing::status_kb(server.pid(), "VmRSS");
    }

    // The index and a curve, each on a connection of its own and within a
    // second: the other clients are still served.
    ::testing::AssertionResult others_are_answered() {
        for (const char* target : {"/api", "/api/curve?plan=50/2"}) {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(SECOND);
            client.set_read_timeout(SECOND);
            client.set_write_timeout(SECOND);
            const auto start = std::chrono::steady_clock::now();
            const httplib::Result result = client.Get(target);
            const auto took = std::chrono::steady_clock::now() - start;
            if (!result) return ::testing::AssertionFailure() << target << " got no answer";
            if (result->status != 200)
                return ::testing::AssertionFailure() << target << ": " << result->status;
            if (took > SECOND)
                return ::testing::AssertionFailure()
                       << target << " took "
                       << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        }
        return ::testing::AssertionSuccess();
    }

    // The server's peak of resident memory beyond what it held at its start.
    long grown_kb() const { return testing::status_kb(server.pid(), "VmHWM") - resident_at_start; }

    // Sends `request` whole and reads until the server closes the connection.
    std::string exchange(const std::string& request) {
        RawConnection connection(port);
        EXPECT_TRUE(connection.send(request));
        std::string received = connection.receive_until_closed(10 * SECOND);
        EXPECT_TRUE(connection.closed()) << "the server kept the connection";
        return received;
    }

    testing::ServeProcess server{VARNOKE_PLAN_PROGRAM, {"serve", "--port", "0", "--quiet"}};
    int port = -1;
    long resident_at_start = 0;
};

TEST_F(HostileClients, AHeadPastItsBoundsIsRefusedAndClosed) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    // A request line of exactly 8192 bytes is read (and its path not found).
    const auto line_of = [](std::size_t length) {
        return "GET /" + std::string(length - 14, 'a') + " HTTP/1.1\r\n";
    };
    std::string many_fields;
    for (int i = 0; i < 101; ++i)
        many_fields += "X-" + std::to_string(i) + ": 1\r\n";
    std::string large_fields;
    for (int i = 0; i < 20; ++i)
        large_fields += "X-" + std::to_string(i) + ": " + std::string(1000, 'v') + "\r\n";
    struct Case {
        std::string name;
        std::string request;
        int status;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"line of 8192 bytes", line_of(8192) + host + "Connection: close\r\n\r\n", 404, "no such page"},
        {"line of 8193 bytes", line_of(8193) + host + "\r\n", 414, "longer than 8192 bytes"},
        {"line of 100 KiB", line_of(100000) + host + "\r\n", 414, "longer than 8192 bytes"},
        {"101 fields", "GET /api HTTP/1.1\r\n" + host + many_fields + "\r\n", 431,
         "more than 100 header fields"},
        {"20 KiB of fields", "GET /api HTTP/1.1\r\n" + host + large_fields + "\r\n", 431,
         "longer than 16384 bytes"},
        {"a field of 20 KiB",
         "GET /api HTTP/1.1\r\n" + host + "Cookie: " + std::string(20000, 'c') + "\r\n\r\n", 431,
         "longer than 16384 bytes"},
        {"HTTP/2", "GET /api HTTP/2.0\r\n" + host + "\r\n", 505, "HTTP/1.0 and HTTP/1.1"},
        {"no Host", "GET /api HTTP/1.1\r\n\r\n", 400, "Host"},
        {"garbage", std::string(100, '\x16') + "\r\n\r\n", 400, "request line"},
    };
    for (const Case& c : cases) {
        const std::string received = exchange(c.request);
        EXPECT_EQ(statuses_in(received), std::vector<int>{c.status})
            << c.name << ": " << received.substr(0, 200);
        EXPECT_NE(testing::first_body(received).find(c.problem), std::string::npos)
            << c.name << ": " << received;
        EXPECT_TRUE(others_are_answered()) << "after " << c.name;
    }
    EXPECT_LT(grown_kb(), 16 * 1024);
}

// A request line without end, 300 MB of it: the server keeps 8 KiB and a
// little more, refuses, and stops reading; the client cannot send more than
// the sockets' buffers hold.
TEST_F(HostileClients, AnEndlessRequestLineCostsNoMemory) {
    RawConnection endless(port);
    ASSERT_TRUE(endless.send("GET /"));
    const std::string chunk(std::size_t{1} << 20, 'a');
    std::size_t sent = 0;
    while (sent < std::size_t{300} << 20 && endless.send(chunk)) {
        sent += chunk.size();
        if (sent == std::size_t{8} << 20) {
            EXPECT_TRUE(others_are_answered()) << "during the line";
        }
    }
    EXPECT_LT(sent, std::size_t{64} << 20) << "the server read on";
    EXPECT_LT(grown_kb(), 16 * 1024);
    EXPECT_TRUE(others_are_answered()) << "after the line";
}

// Sixteen clients that each send a header line every second: each is
// answered 408 and closed within the head's time (5 s) and a little, and
// none of them holds up the answers to others.
TEST_F(HostileClients, SlowHeadsAreCutOffAndHoldUpNoOne) {
    constexpr int CLIENTS = 16;
    std::vector<std::future<std::string>> slow;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < CLIENTS; ++i) {
        slow.push_back(std::async(std::launch::async, [this] {
            RawConnection connection(port);
            if (!connection.send("GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\n")) return std::string("not sent");
            for (int line = 0; line < 30; ++line) {
                // Whatever the server sends ends the slow request.
                const std::string received = connection.receive_for(1000ms);
                if (!received.empty() || connection.closed())
                    return received + connection.receive_until_closed(10 * SECOND);
                if (!connection.send("X-Slow-" + std::to_string(line) + ": 1\r\n"))
                    return std::string("reset");
            }
            return std::string("never cut off");
        }));
    }
    std::this_thread::sleep_for(1500ms);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(others_are_answered()) << "while the slow heads come";
        std::this_thread::sleep_for(1000ms);
    }
    for (std::future<std::string>& client : slow) {
        const std::string received = client.get();
        EXPECT_EQ(statuses_in(received), std::vector<int>{408}) << received;
        EXPECT_NE(received.find("did not arrive in time"), std::string::npos) << received;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s + 3 * SECOND);
    EXPECT_TRUE(others_are_answered()) << "after the slow heads";
}

// A connection that never sends, and one that sits after its answer, are
// closed after a few seconds (5) without a word.
TEST_F(HostileClients, IdleConnectionsAreClosed) {
    RawConnection silent(port);
    RawConnection finished(port);
    ASSERT_TRUE(finished.send(get_request("/api", port)));
    const auto start = std::chrono::steady_clock::now();
    const std::string nothing = silent.receive_until_closed(20 * SECOND);
    EXPECT_TRUE(silent.closed());
    EXPECT_EQ(nothing, "");
    const std::string one_answer = finished.receive_until_closed(20 * SECOND);
    EXPECT_TRUE(finished.closed());
    EXPECT_EQ(statuses_in(one_answer), std::vector<int>{200});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s + 3 * SECOND);
    EXPECT_TRUE(others_are_answered());
}

// The bytes of a body are never read as a request: a request that announces
// one is answered once, and its connection closed. Two requests sent
// together, without bodies, are two answers.
TEST_F(HostileClients, NoBodyIsTakenForARequest) {
    const std::string smuggled = get_request("/api/curve?plan=50/2", port);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const std::string chunked = std::to_string(smuggled.size()) + "\r\n" + smuggled +
                                "\r\n0\r\n\r\n";  // a chunk of hex length, near enough
    struct Case {
        std::string name;
        std::string request;
        std::vector<int> statuses;
    };
    const std::vector<Case> cases{
        {"GET with a body",
         "GET /api HTTP/1.1\r\n" + host + "Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" +
             smuggled,
         {400}},
        {"GET with a body of 5000 bytes",
         "GET /api HTTP/1.1\r\n" + host + "Content-Length: 5000\r\n\r\n" + std::string(4096, ' ') + smuggled +
             std::string(5000 - 4096 - smuggled.size(), ' '),
         {400}},
        {"HEAD with a chunked body",
         "HEAD /api HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + chunked,
         {400}},
        {"both framings",
         "POST /api HTTP/1.1\r\n" + host + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunked,
         {400}},
        {"a length that is not a number",
         "GET /api HTTP/1.1\r\n" + host + "Content-Length: 4x\r\n\r\nabcd" + smuggled,
         {400}},
        {"two lengths",
         "GET /api HTTP/1.1\r\n" + host + "Content-Length: 0\r\nContent-Length: " +
             std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
         {400}},
        {"POST with a body",
         "POST /api HTTP/1.1\r\n" + host + "Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" +
             smuggled,
         {405}},
        {"two requests",
         get_request("/api", port) + get_request("/api/curve?plan=50/2", port, "Connection: close\r\n"),
         {200, 200}},
    };
    for (const Case& c : cases) {
        const std::string received = exchange(c.request);
        EXPECT_EQ(statuses_in(received), c.statuses) << c.name << ": " << received.substr(0, 300);
        EXPECT_TRUE(others_are_answered()) << "after " << c.name;
    }
}

// A client that sends its request and closes its side (as `printf ... | nc`
// does) still reads: it gets its answer; a part of a request is not answered.
TEST_F(HostileClients, AnswersAClientThatHasSentItsLastByte) {
    RawConnection whole(port);
    ASSERT_TRUE(whole.send(get_request("/api/curve?plan=50/2", port)));
    whole.finish_sending();
    const std::string answer = whole.receive_until_closed(10 * SECOND);
    EXPECT_TRUE(whole.closed());
    EXPECT_EQ(statuses_in(answer), std::vector<int>{200});
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    RawConnection part(port);
    ASSERT_TRUE(part.send("GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    part.finish_sending();
    EXPECT_EQ(part.receive_until_closed(10 * SECOND), "");
    EXPECT_TRUE(part.closed());
    EXPECT_TRUE(others_are_answered());
}

// An 8 KB Range of whole-page ranges: the whole page, once.
TEST_F(HostileClients, RangesAreIgnored) {
    const std::string page = exchange(get_request("/", port, "Connection: close\r\n"));
    const std::string body = testing::first_body(page);
    ASSERT_GT(body.size(), 1000u);
    std::string ranges = "Range: bytes=0-";
    while (ranges.size() < 8000)
        ranges += ",0-";
    for (const std::string& range :
         {ranges, std::string("Range: bytes=0-99"), std::string("Range: bytes=-5")}) {
        const std::string received = exchange(get_request("/", port, range + "\r\nConnection: close\r\n"));
        EXPECT_EQ(statuses_in(received), std::vector<int>{200}) << range.substr(0, 40);
        EXPECT_EQ(testing::first_body(received), body) << range.substr(0, 40);
        EXPECT_NE(received.find("Content-Length: " + std::to_string(body.size()) + "\r\n"),
                  std::string::npos);
    }
    EXPECT_TRUE(others_are_answered());
}

// A page of another site cannot start answers here through a visitor's
// browser.
TEST_F(HostileClients, CrossSiteRequestsAreRefused) {
    const std::string received = exchange(
        get_request("/api/curve?plan=50/2", port, "Sec-Fetch-Site: cross-site\r\nConnection: close\r\n"));
    EXPECT_EQ(statuses_in(received), std::vector<int>{403});
    const std::string foreign = exchange(
        get_request("/api/curve?plan=50/2", port, "Origin: http://evil.example\r\nConnection: close\r\n"));
    EXPECT_EQ(statuses_in(foreign), std::vector<int>{403});
}

// SIGTERM ends the server within a second whatever its clients do: heads
// that come slowly, a long answer in progress, a client that reads none of
// the answers it asked for.
TEST_F(HostileClients, SigtermEndsTheServerWithinASecondWhateverTheClientsDo) {
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 16; ++i) {
        clients.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(clients.back()->send("GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    clients.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(clients.back()->send(get_request("/api/design?aql=0.0001&uql=0.0002&stages=2", port)));
    clients.push_back(std::make_unique<RawConnection>(port));
    std::string pages;
    for (int i = 0; i < 200; ++i)
        pages += get_request("/", port);
    ASSERT_TRUE(clients.back()->send(pages));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(others_are_answered());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop_with(SIGTERM, 10 * SECOND), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, SECOND);
}

}  // namespace
}  // namespace varnoke::plan
