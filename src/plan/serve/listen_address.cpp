#include "plan/serve/listen_address.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace varnoke::plan {

namespace {

bool is_loopback_address(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.ss_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

std::string resolver_problem(int code) {
    if (code == EAI_NONAME || code == EAI_NODATA || code == EAI_FAIL)
        return "not an address of this machine, nor a name the resolver knows";
    if (code == EAI_SYSTEM) return std::strerror(errno);
    return gai_strerror(code);
}

}  // namespace

ListeningSocket listen_on(const std::string& host, int port) {
    ListeningSocket listening;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int resolved = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (resolved != 0) {
        listening.problem = resolver_problem(resolved);
        return listening;
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);
    int reason = 0;
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int descriptor =
            socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   candidate->ai_protocol);
        if (descriptor < 0) {
            reason = errno;
            continue;
        }
        // A quick restart only: the port is not shared (no SO_REUSEPORT), so
        // that a second server on it fails instead of taking half the requests.
        const int yes = 1;
        setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(descriptor, candidate->ai_addr, candidate->ai_addrlen) != 0 ||
            listen(descriptor, 128) != 0) {
            reason = errno;
            close(descriptor);
            continue;
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        char numeric[NI_MAXHOST] = "";
        char bound_port[NI_MAXSERV] = "";
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
            getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, numeric, sizeof numeric, bound_port,
                        sizeof bound_port, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
            reason = errno;
            close(descriptor);
            continue;
        }
        listening.descriptor = descriptor;
        listening.address = numeric;
        listening.port = std::atoi(bound_port);
        listening.loopback = is_loopback_address(bound);
        return listening;
    }
    listening.problem = std::strerror(reason != 0 ? reason : EADDRNOTAVAIL);
    return listening;
}

std::string server_url(const std::string& address, int port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port) + "/";
}

bool is_loopback_host(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as a dotted quad.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace varnoke::plan
