// The HTTP server of `varnoke-plan serve`: the classroom page at /, the JSON
// API at /api/<endpoint>, and nothing else. It reads and writes no file.
//
// Only GET and HEAD are served (405 otherwise); unknown paths get 404; every
// answer, errors included, is JSON except the page. Every request is bounded:
// its head in size and time (http_front.hpp, request_head.hpp), its query in
// number and length of parameters (api_query.hpp), its answer in time and
// memory (computed in a process of its own: bounded_answer.hpp); long-running
// endpoints share a few of the workers, and wait for them in a queue of
// bounded length.
//
// Bound to a loopback address (127.0.0.0/8 or ::1, whatever the host was
// typed as), the server answers only requests addressed to a loopback name,
// so that a web page elsewhere cannot reach it through a name of its own that
// resolves to 127.0.0.1. On any address, API requests that the browser marks
// as coming from another site (Sec-Fetch-Site: cross-site or same-site, an
// Origin other than the server's own) are refused (403): a page elsewhere
// cannot make a visitor's browser start answers here.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan/serve/answer_job.hpp"
#include "plan/serve/api_endpoint.hpp"
#include "plan/serve/listen_address.hpp"
#include "plan/serve/request_head.hpp"

namespace varnoke::plan {

struct ServerLimits {
    std::size_t workers = 8;                // answers computed at once
    std::size_t long_running_workers = 4;   // of which at most this many of a long endpoint
    std::size_t long_running_waiting = 16;  // long ones that may wait for those; 503 beyond
    std::size_t max_connections = 512;
    HeadLimits head;                            // 8 KiB request line, 16 KiB of header fields, 100 fields
    std::chrono::milliseconds head_time{5000};  // a request's head arrives within this, or 408
    std::chrono::milliseconds idle_time{5000};  // an idle connection is closed after this
    std::chrono::milliseconds write_time{
        5000};  // a client that takes no byte of its answer for this is dropped
    // Each answer is computed in a process that is killed at this time and
    // may take this much memory (422 beyond either).
    std::chrono::milliseconds answer_time{10000};
    std::size_t answer_memory = std::size_t{256} << 20;
    // The program and arguments that compute one answer (answer_worker.hpp).
    std::vector<std::string> worker_command{"/proc/self/exe", "serve", ANSWER_WORKER_COMMAND};
    int log_descriptor = -1;  // where each request is logged (request_log.hpp); -1: nowhere
};

class ClassroomServer {
public:
    ClassroomServer(std::string_view page, std::vector<ApiEndpoint> endpoints, ServerLimits limits = {});
    ~ClassroomServer();
    ClassroomServer(const ClassroomServer&) = delete;
    ClassroomServer& operator=(const ClassroomServer&) = delete;

    // Binds to host:port (port 0: a free port the system picks) and returns
    // the port, or -1 when the address cannot be bound (bind_problem() says
    // why).
    int bind(const std::string& host, int port);
    const std::string& bind_problem() const;
    // After bind: the address bound, numeric, and whether it is loopback.
    const std::string& address() const;
    bool loopback() const;

    // Answers requests until stop(); false if it could not start. Ignores
    // SIGPIPE in the whole process (a client that goes away must not end
    // the server).
    bool serve();

    // Ends serve() within moments, abandoning answers in progress; callable
    // from any thread, also before serve().
    void stop();

    // True once serve() accepts connections.
    bool running() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnoke::plan
