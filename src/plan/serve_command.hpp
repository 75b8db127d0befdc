// `varnoke-plan serve`: the classroom page and its JSON API on a local HTTP
// server, until SIGINT or SIGTERM.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "plan/text_output.hpp"

namespace varnoke::plan {

constexpr const char* SERVE_DEFAULT_HOST = "127.0.0.1";
constexpr int SERVE_DEFAULT_PORT = 8080;

struct ServeInput {
    std::optional<std::string> host;  // --host, as typed
    std::optional<std::string> port;  // --port, as typed; 0 picks a free port
};

struct ServeRequest {
    std::string host = SERVE_DEFAULT_HOST;
    int port = SERVE_DEFAULT_PORT;
};

// Refuses (naming the parameter) an empty host, a port that is not a number
// from 0 to 65535.
ServeRequest read_serve_request(const ServeInput& input);

// Binds, prints the address to open on `out`, and serves until SIGINT or
// SIGTERM; returns 0 after such a stop, 1 when the address cannot be bound or
// the address cannot be printed.
int serve_classroom(const ServeRequest& request, TextOutput& out, std::FILE* err);

}  // namespace varnoke::plan
