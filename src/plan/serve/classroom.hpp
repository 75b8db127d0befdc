// `varnoke-plan serve`: the classroom page and its JSON API on a local HTTP
// server, until SIGINT or SIGTERM.
#pragma once

#include <cstdio>

#include "plan/output/text_output.hpp"
#include "plan/requests/serve_request.hpp"

namespace varnoke::plan {

// Binds, prints the address to open on `out`, and serves until SIGINT or
// SIGTERM; returns 0 after such a stop, 1 when the address cannot be bound or
// the address cannot be printed.
int serve_classroom(const ServeRequest& request, TextOutput& out, std::FILE* err);

}  // namespace varnoke::plan
