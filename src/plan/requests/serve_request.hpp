// What `serve` is asked, as typed and as checked: the address to listen on.
#pragma once

#include <optional>
#include <string>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

constexpr const char* SERVE_DEFAULT_HOST = "127.0.0.1";
constexpr int SERVE_DEFAULT_PORT = 8080;

struct ServeInput {
    std::optional<std::string> host;  // --host, as typed
    std::optional<std::string> port;  // --port, as typed; 0 picks a free port
    bool quiet = false;               // --quiet: no line per request on standard error
};

struct ServeRequest {
    std::string host = SERVE_DEFAULT_HOST;
    int port = SERVE_DEFAULT_PORT;
    bool quiet = false;
};

// Refuses (naming the parameter) an empty host, a port that is not a number
// from 0 to 65535.
Checked<ServeRequest> check_serve(const ServeInput& input);

}  // namespace varnoke::plan
