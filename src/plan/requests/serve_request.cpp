#include "plan/requests/serve_request.hpp"

#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr int MAX_PORT = 65535;

}  // namespace

Checked<ServeRequest> check_serve(const ServeInput& input) {
    return checked([&] {
        ServeRequest request;
        if (input.host) {
            require_value(*input.host, "host");
            request.host = *input.host;
        }
        if (input.port) {
            const std::int64_t port = read_count(*input.port, "port", "port number");
            if (port > MAX_PORT) refuse("port", *input.port, "is not a port number 0 ... 65535");
            request.port = static_cast<int>(port);
        }
        return request;
    });
}

}  // namespace varnoke::plan
