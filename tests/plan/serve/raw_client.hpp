// A client that writes exactly the bytes a test gives it, for requests no
// HTTP library would send: on a TCP connection to 127.0.0.1, with the status
// codes read back from whatever the server answered.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::plan::testing {

// Timing allowances of the tests: what a loaded machine needs, more under a
// sanitizer, which slows the server and the processes of its answers.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UNDER_SANITIZER = true;
constexpr int SLOWDOWN = 5;
#else
constexpr bool UNDER_SANITIZER = false;
constexpr int SLOWDOWN = 1;
#endif

class RawConnection {
public:
    explicit RawConnection(int port) {
        descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~RawConnection() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return descriptor_ >= 0; }

    // False once the server has closed the connection (or reset it).
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Tells the server that nothing more comes (a half close).
    void finish_sending() { shutdown(descriptor_, SHUT_WR); }

    // Everything the server sends until it closes the connection or `limit`
    // passes; closed() says which.
    std::string receive_until_closed(std::chrono::milliseconds limit) {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        closed_ = false;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd ready{descriptor_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[65536];
            const ssize_t got = recv(descriptor_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed_ = true;  // end of stream, or reset
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        return received;
    }

    // What has come within `limit`, without waiting for the end.
    std::string receive_for(std::chrono::milliseconds limit) { return receive_until_closed(limit); }

    bool closed() const { return closed_; }

private:
    int descriptor_ = -1;
    bool closed_ = false;
};

// The status codes of the answers in a stream of bytes, in order.
inline std::vector<int> statuses_in(const std::string& received) {
    std::vector<int> statuses;
    const std::regex status_line(R"(HTTP/1\.1 ([0-9]{3}) [^\r\n]*\r\n)");
    for (auto it = std::sregex_iterator(received.begin(), received.end(), status_line);
         it != std::sregex_iterator(); ++it) {
        statuses.push_back(std::stoi((*it)[1]));
    }
    return statuses;
}

// The body of the first answer in a stream (after its blank line).
inline std::string first_body(const std::string& received) {
    const std::size_t blank = received.find("\r\n\r\n");
    return blank == std::string::npos ? std::string() : received.substr(blank + 4);
}

// A request with the fields a browser would send, and `extra` lines after them.
inline std::string get_request(const std::string& target, int port, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra + "\r\n";
}

}  // namespace varnoke::plan::testing
