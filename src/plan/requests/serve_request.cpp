#include "plan/requests/serve_request.hpp"

#include "plan/requests/value_text.hpp"

#include <algorithm>
#include <string>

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
            const std::string& typed = *input.port;
            // Digits beyond the counts' limit are still a port number out of range.
            const bool digits = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
            const std::string significant =
                digits ? typed.substr(std::min(typed.find_first_not_of('0'), typed.size())) : "";
            if (digits &&
                (significant.size() > 5 || (!significant.empty() && std::stoi(significant) > MAX_PORT)))
                refuse("port", typed, "is not a port number 0 ... 65535");
            request.port = static_cast<int>(read_count(typed, "port", "port number"));
        }
        request.quiet = input.quiet;
        return request;
    });
}

}  // namespace varnoke::plan
