// The socket the server listens on: the host as typed resolved to an address
// (a name, a dotted quad, any of the numeric forms the resolver takes, such
// as 127.1 or 2130706433), bound, and classified by the address it is bound
// to rather than by the text.
#pragma once

#include <string>

namespace varnoke::plan {

struct ListeningSocket {
    int descriptor = -1;  // non-blocking, closed on exec; -1 when binding failed
    std::string address;  // numeric: "127.0.0.1", "::1", "0.0.0.0"
    int port = 0;
    bool loopback = false;  // bound to 127.0.0.0/8 or ::1 (also as ::ffff:127.x.y.z)
    std::string problem;    // why binding failed: "Address already in use", ...
};

// Resolves `host`, binds the first of its addresses that can be bound to
// `port` (0: a free port the system picks) and listens there.
ListeningSocket listen_on(const std::string& host, int port);

// The address to print for the user: "http://127.0.0.1:8080/", "http://[::1]:8080/".
std::string server_url(const std::string& address, int port);

// Whether a Host name names this machine's loopback interface: 127.x.y.z as a
// dotted quad, ::1 or localhost. A browser sends an address in this
// canonical form whatever was typed in its address bar.
bool is_loopback_host(const std::string& host);

}  // namespace varnoke::plan
