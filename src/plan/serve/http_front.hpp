// The server's connections: one thread accepts them, reads each request's
// head within its bounds and its time, and writes the answers, all on
// non-blocking sockets with poll(); a few worker threads only compute the
// answers that take work. So a connection that waits (a slow client, an idle
// keep-alive connection, a client that does not read its answer) holds no
// worker, and a stop ends everything at once.
//
// Why not the HTTP library's server: cpp-httplib 0.11 gives each connection
// a worker thread for as long as the connection lasts, reads request and
// header lines of any length into memory, bounds the time of each read but
// not of a whole head, and takes requests only from a socket of its own;
// what would be left for it behind this front is writing a status line and a
// few fields. The library remains the client of the tests and of the load
// benchmark.
//
// Per connection: one request at a time (later requests that came with it
// wait in its buffer); the head within HeadLimits (request_head.hpp) and
// within `head_time` of its first byte, else 408; an idle connection closed
// after `idle_time`; an answer that the client takes no byte of for
// `write_time` abandoned. A connection is closed after its answer when the
// client asks, on HTTP/1.0, after a refused head, and when the request
// announced a body (never read). Closing, the server stops writing and reads
// what the client still sends for `linger_time`, so that the answer is not
// lost to a reset (as nginx's lingering close).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "plan/serve/http_answer.hpp"
#include "plan/serve/request_head.hpp"

namespace varnoke::plan {

struct FrontLimits {
    HeadLimits head;
    std::size_t workers = 8;  // threads that compute answers
    // Of which at most this many do long work at once; more long work waits
    // for them, up to this many, and beyond is refused (503).
    std::size_t long_workers = 4;
    std::size_t long_waiting = 16;
    std::size_t max_connections = 512;  // open at once; beyond, idle ones are closed first
    std::chrono::milliseconds head_time{5000};
    std::chrono::milliseconds idle_time{5000};
    std::chrono::milliseconds write_time{5000};
    std::chrono::milliseconds linger_time{1000};
};

// What becomes of a request: an answer at once, or work that a worker thread
// turns into the answer; long work shares a few of the workers, so that it
// cannot take them all from the short.
struct Routing {
    HttpAnswer answer;
    std::function<HttpAnswer()> work;
    bool long_work = false;
};

struct Exchange {
    std::string_view method;  // "" when the request line was not read
    std::string_view target;
    int status = 0;
    std::chrono::milliseconds took{0};  // from the request's first byte to its answer
};

struct FrontHandlers {
    std::function<Routing(const RequestHead&)> route;
    // The answer to a request refused by the front (a head out of bounds or
    // malformed, too slow) or whose routing or work threw.
    std::function<HttpAnswer(int status, const std::string& problem)> refuse;
    std::function<void(const Exchange&)> log;  // may be empty
};

class HttpFront {
public:
    explicit HttpFront(FrontLimits limits = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Serves the listening socket (which it closes at the end) until stop();
    // false if it could not start (no socket, no threads).
    bool serve(int listening, const FrontHandlers& handlers);

    // Ends serve() at once: connections are closed, answers in progress
    // abandoned. Safe from any thread, also before serve().
    void stop();

    bool running() const { return running_; }

    // Readable once stop() has been called: work in progress watches it.
    int stop_descriptor() const;

private:
    struct Loop;
    FrontLimits limits_;
    int stop_pipe_[2] = {-1, -1};
    std::atomic<bool> running_{false};
};

}  // namespace varnoke::plan
