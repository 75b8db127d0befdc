// The head of a request read as it arrives: whole, a byte at a time, and cut
// at every limit; the request line, the fields and the framing of a body.
#include "plan/serve/request_head.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/serve/request_log.hpp"

namespace varnoke::plan {
namespace {

const std::string HOST = "Host: 127.0.0.1:8080\r\n";

struct Read {
    HeadReader::State state;
    int status = 0;  // of a refusal
    RequestHead head;
    std::size_t length = 0;
};

// Reads `bytes` as they would arrive `step` bytes at a time; the state after
// the last byte (or the first refusal or completion).
Read read_in_steps(const std::string& bytes, std::size_t step, HeadLimits limits = {}) {
    HeadReader reader(limits);
    for (std::size_t size = std::min(step, bytes.size());; size = std::min(size + step, bytes.size())) {
        const HeadReader::State state = reader.read(std::string_view(bytes).substr(0, size));
        if (state == HeadReader::State::refused) return Read{state, reader.refusal().status, {}, 0};
        if (state == HeadReader::State::complete) return Read{state, 0, reader.head(), reader.length()};
        if (size == bytes.size()) return Read{state, 0, {}, 0};
    }
}

TEST(RequestHead, ReadsTheRequestLineAndFields) {
    const std::string bytes =
        "\r\n\nGET /api/curve?plan=50/2 HTTP/1.1\r\n" + HOST +
        "Accept:  application/json \r\nX-Empty:\r\nConnection: Keep-Alive, Close\n\r\nGET / HTTP/1.1\r\n";
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
        const Read read = read_in_steps(bytes, step);
        ASSERT_EQ(read.state, HeadReader::State::complete) << step;
        EXPECT_EQ(read.length, bytes.find("GET /", 10)) << "the next request stays unread";
        EXPECT_EQ(read.head.method, "GET");
        EXPECT_EQ(read.head.target, "/api/curve?plan=50/2");
        EXPECT_EQ(read.head.minor_version, 1);
        ASSERT_EQ(read.head.fields.size(), 4u);
        EXPECT_EQ(*read.head.field("host"), "127.0.0.1:8080");
        EXPECT_EQ(*read.head.field("accept"), "application/json");
        EXPECT_EQ(*read.head.field("x-empty"), "");
        EXPECT_EQ(read.head.field("range"), nullptr);
        EXPECT_FALSE(read.head.keep_alive());
        EXPECT_FALSE(read.head.has_body);
    }
}

TEST(RequestHead, KeepsTheConnectionAsTheVersionAndFieldsSay) {
    struct Case {
        std::string head;
        bool keep_alive;
    };
    const std::vector<Case> cases{
        {"GET / HTTP/1.1\r\n" + HOST + "\r\n", true},
        {"GET / HTTP/1.1\r\n" + HOST + "Connection: close\r\n\r\n", false},
        {"GET / HTTP/1.1\r\n" + HOST + "Connection: upgrade, CLOSE\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        const Read read = read_in_steps(c.head, c.head.size());
        ASSERT_EQ(read.state, HeadReader::State::complete) << c.head;
        EXPECT_EQ(read.head.keep_alive(), c.keep_alive) << c.head;
    }
}

TEST(RequestHead, RefusesMalformedHeads) {
    struct Case {
        std::string head;
        int status;
    };
    const std::vector<Case> cases{
        {"GET /\r\n" + HOST + "\r\n", 400},
        {"GET  / HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET / HTTP/1.1 \r\n" + HOST + "\r\n", 400},
        {"GET / http/1.1\r\n" + HOST + "\r\n", 400},
        {"G(T / HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET / HTTP/2.0\r\n" + HOST + "\r\n", 505},
        {"GET / HTTP/0.9\r\n" + HOST + "\r\n", 505},
        {"GET api HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET http://127.0.0.1/ HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET /a\x01b HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET /\xc3\xa9 HTTP/1.1\r\n" + HOST + "\r\n", 400},
        {"GET / HTTP/1.1\r\n\r\n", 400},  // no Host
        {"GET / HTTP/1.1\r\n" + HOST + HOST + "\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + "Accept : */*\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + "Accept\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + ": value\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + "X-A: one\r\n two\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + "X-A: a\rb\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n" + HOST + "X-A: a" + std::string(1, '\0') + "b\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\r\n" + HOST + "\r\n", 400},
    };
    for (const Case& c : cases) {
        for (const std::size_t step : {std::size_t{1}, c.head.size()}) {
            const Read read = read_in_steps(c.head, step);
            EXPECT_EQ(read.state, HeadReader::State::refused) << c.head;
            EXPECT_EQ(read.status, c.status) << c.head;
        }
    }
}

// No byte of a body may be taken for a request of its own: a body on GET or
// HEAD, and any framing that two readers could read two ways, is refused.
TEST(RequestHead, RefusesABodyItWouldNotRead) {
    struct Case {
        std::string method;
        std::string fields;
        int status;  // 0: complete
        bool has_body = false;
    };
    const std::vector<Case> cases{
        {"GET", "Content-Length: 0\r\n", 0},
        {"GET", "Content-Length: 000\r\n", 0},
        {"GET", "Content-Length: 5\r\n", 400},
        {"HEAD", "Content-Length: 5\r\n", 400},
        {"GET", "Transfer-Encoding: chunked\r\n", 400},
        {"GET", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
        {"POST", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
        {"GET", "Content-Length: 5a\r\n", 400},
        {"GET", "Content-Length: -1\r\n", 400},
        {"GET", "Content-Length: +5\r\n", 400},
        {"GET", "Content-Length: 5, 5\r\n", 400},
        {"GET", "Content-Length:\r\n", 400},
        {"POST", "Content-Length: 0\r\nContent-Length: 0\r\n", 400},
        {"POST", "Content-Length: 99999999999999999999\r\n", 400},
        {"POST", "Transfer-Encoding:\r\n", 400},
        {"POST", "Transfer-Encoding: chunked,\r\n", 0, true},  // an empty element of a list is allowed
        {"POST", "Transfer-Encoding: \"chunked\"\r\n", 400},
        {"POST", "Content-Length: 12\r\n", 0, true},
        {"POST", "Transfer-Encoding: gzip;level=1, chunked\r\n", 0, true},
        {"POST", "", 0, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.method + " /api HTTP/1.1\r\n" + HOST + c.fields + "\r\n";
        const Read read = read_in_steps(bytes, bytes.size());
        if (c.status == 0) {
            ASSERT_EQ(read.state, HeadReader::State::complete) << bytes;
            EXPECT_EQ(read.head.has_body, c.has_body) << bytes;
        } else {
            EXPECT_EQ(read.state, HeadReader::State::refused) << bytes;
            EXPECT_EQ(read.status, c.status) << bytes;
        }
    }
}

// Each limit holds to the byte, whether the head comes whole or a byte at a
// time; a head without its end is refused as soon as it passes the limit.
TEST(RequestHead, RefusesAHeadPastItsLimits) {
    HeadLimits limits;
    limits.request_line = 64;
    limits.header_block = 128;
    limits.header_count = 4;
    const auto line_of = [](std::size_t length) {
        const std::string start = "GET /";
        const std::string end = " HTTP/1.1";
        return start + std::string(length - start.size() - end.size(), 'a') + end + "\r\n";
    };
    // A field line of `length` bytes with its CR LF.
    const auto field_of = [](std::size_t length, char name = 'X') {
        return std::string(1, name) + ": " + std::string(length - 5, 'v') + "\r\n";
    };
    const std::string host = "Host: h\r\n";  // 9 bytes
    struct Case {
        std::string bytes;
        int status;  // 0: complete
    };
    const std::vector<Case> cases{
        {line_of(64) + host + "\r\n", 0},
        {line_of(65) + host + "\r\n", 414},
        {line_of(64).substr(0, 64) + "\n" + host + "\r\n", 0},
        {"GET /" + std::string(200, 'a'), 414},  // no line end yet
        {std::string(70, '\n') + "GET / HTTP/1.1\r\n" + host + "\r\n", 400},
        // 9 + 117 + 2 = 128 bytes of fields and blank line.
        {line_of(20) + host + field_of(117) + "\r\n", 0},
        {line_of(20) + host + field_of(118) + "\r\n", 431},
        {line_of(20) + host + field_of(300), 431},  // no line end yet
        {line_of(20) + host + field_of(6, 'a') + field_of(6, 'b') + field_of(6, 'c') + "\r\n", 0},
        {line_of(20) + host + field_of(6, 'a') + field_of(6, 'b') + field_of(6, 'c') + field_of(6, 'd') +
             "\r\n",
         431},
    };
    for (const Case& c : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{13}, c.bytes.size()}) {
            const Read read = read_in_steps(c.bytes, step, limits);
            if (c.status == 0) {
                EXPECT_EQ(read.state, HeadReader::State::complete) << step << ": " << c.bytes;
            } else {
                EXPECT_EQ(read.state, HeadReader::State::refused) << step << ": " << c.bytes;
                EXPECT_EQ(read.status, c.status) << step << ": " << c.bytes;
            }
        }
    }
    EXPECT_GE(HeadReader(limits).most_bytes(), line_of(64).size() + 64 + 128);
}

TEST(RequestHead, ShowsThePartOfARefusedRequestLineForTheLog) {
    HeadReader reader;
    const std::string bytes = "GET /" + std::string(9000, 'a');
    ASSERT_EQ(reader.read(bytes), HeadReader::State::refused);
    EXPECT_EQ(reader.refusal().status, 414);
    EXPECT_EQ(reader.partial_method(bytes), "GET");
    EXPECT_EQ(reader.partial_target(bytes), bytes.substr(4));
    HeadReader garbled;
    const std::string noise = std::string(9000, '\x1b');
    ASSERT_EQ(garbled.read(noise), HeadReader::State::refused);
    EXPECT_EQ(garbled.partial_method(noise), "");
    EXPECT_EQ(garbled.partial_target(noise), "");
}

TEST(RequestLog, WritesOneLinePerRequestWithLongValuesCut) {
    const std::string long_value(250, '7');
    struct Case {
        std::string method;
        std::string target;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"GET", "/api/curve?plan=50/2&plan=80/7", "GET /api/curve?plan=50/2&plan=80/7"},
        {"GET", "/api/curve?plan=" + long_value + "&lot=" + long_value.substr(0, 200),
         "GET /api/curve?plan=" + long_value.substr(0, 200) + "...&lot=" + long_value.substr(0, 200)},
        {"GET", "/api/x?a&&b=", "GET /api/x?a&&b="},
        {"GET", "/" + long_value, "GET /" + long_value.substr(0, 199) + "..."},
        {"", "", "- -"},
        {"G\x1b[31m", "/\x07", "G?[31m /?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log_line(86400 * 365, c.method, c.target, 404, std::chrono::milliseconds(12)),
                  "1971-01-01T00:00:00Z " + c.logged + " 404 12 ms\n");
    }
}

}  // namespace
}  // namespace varnoke::plan
