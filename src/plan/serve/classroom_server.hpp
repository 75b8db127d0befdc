// The HTTP server of `varnoke-plan serve`: the classroom page at /, the JSON
// API at /api/<endpoint>, and nothing else. It reads and writes no file.
//
// Only GET and HEAD are served (405 otherwise); unknown paths get 404; every
// answer, errors included, is JSON except the page. Work per request is
// bounded: the size of the request line and of the query (api_query.hpp),
// the time of each answer (computed in a child process that is killed at the
// limit), and long-running endpoints share a few of the workers. Bound to a loopback address, the server
// answers only requests addressed to a loopback name, so that a web page elsewhere cannot reach it through a
// name of its own that resolves to 127.0.0.1.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

struct ServerLimits {
    std::size_t workers = 16;              // threads answering requests
    std::size_t long_running_workers = 4;  // of which at most this many run a long endpoint
    int keep_alive_seconds = 2;            // an idle connection holds a worker this long at most
    int read_timeout_seconds = 5;
    int write_timeout_seconds = 5;
    // Each answer is computed in a child process that is killed at this
    // limit (bounded_answer.hpp).
    std::chrono::milliseconds answer_time{10000};
};

class ClassroomServer {
public:
    ClassroomServer(std::string_view page, std::vector<ApiEndpoint> endpoints, ServerLimits limits = {});
    ~ClassroomServer();
    ClassroomServer(const ClassroomServer&) = delete;
    ClassroomServer& operator=(const ClassroomServer&) = delete;

    // Binds to host:port (port 0: a free port the system picks) and returns
    // the port, or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);

    // Answers requests until stop(); false if it could not start.
    bool serve();

    // Ends serve() after the requests in progress; callable from any thread.
    void stop();

    // True once serve() accepts connections.
    bool running() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The address to print for the user: "http://127.0.0.1:8080/", "http://[::1]:8080/".
std::string server_url(const std::string& host, int port);

// Whether `host` names the loopback interface (127.x.y.z, ::1, localhost).
bool is_loopback_host(const std::string& host);

}  // namespace varnoke::plan
