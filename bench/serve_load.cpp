// Load on a running `varnoke-plan serve`: CLIENTS threads, each with its own
// keep-alive connection to 127.0.0.1, share REQUESTS requests that cycle
// through a fixed mix of the page and API requests. Prints the requests per
// second, the latency percentiles and the failures (any status but the one
// expected) of these ordinary requests.
//
// With --hostile, clients that no browser would be run beside them for as
// long as the ordinary requests last, each kind on connections of its own,
// and what they got is printed after: heads that come a line a second (cut
// off at the server's head time), request lines of a megabyte, GET requests
// whose body carries a second request, Range headers of 8 KB of whole-page
// ranges, and requests that run into the server's time limit (a curve and a
// design search that take minutes each).
//
// Usage: serve_load PORT CLIENTS REQUESTS [--hostile]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a class does with the page: curves of one to three plans, a finite
// lot, a double plan, assessments and quick designs.
const std::vector<std::string> TARGETS{
    "/",
    "/api/curve?plan=50/2&plan=80/7&yield=0.95",
    "/api/curve?plan=132/3&lot=1000",
    "/api/curve?plan=50/1/4+50/4/5&plan=80/2&poisson=1",
    "/api/assess?plan=132/3&aql=1&uql=5&beta=0.1",
    "/api/design?aql=1&uql=5&beta=0.1",
    "/api/curve?plan=125/3&plan=200/5&plan=315/7&yield=0.9",
    "/api/curve?plan=x/2",  // refused: 400 is the expected answer
};

int connect_to(int port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool send_all(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// What comes back until the server closes or `limit` passes.
std::string receive(int descriptor, std::chrono::milliseconds limit) {
    std::string received;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd ready{descriptor, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
        char buffer[65536];
        const ssize_t got = recv(descriptor, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

// The hostile clients' tally: kind -> "status" (or "reset", "none") -> count.
class Tally {
public:
    void add(const std::string& kind, const std::string& received) {
        static const std::regex status_line(R"(HTTP/1\.1 ([0-9]{3}) )");
        std::string outcome = "none";
        std::smatch match;
        if (std::regex_search(received, match, status_line)) outcome = match[1];
        const std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[kind][outcome];
    }
    void print() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [kind, outcomes] : counts_) {
            std::printf("hostile %-22s", kind.c_str());
            for (const auto& [outcome, count] : outcomes)
                std::printf(" %s:%ld", outcome.c_str(), count);
            std::printf("\n");
        }
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, long>> counts_;
};

std::string get(const std::string& target, int port, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra + "\r\n";
}

void run_hostile(const std::string& kind, int port, const std::atomic<bool>& done, Tally& tally) {
    while (!done) {
        const int connection = connect_to(port);
        if (connection < 0) {
            tally.add(kind, "");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::string received;
        if (kind == "slow header lines") {
            send_all(connection, "GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            for (int line = 0; line < 60 && !done && received.empty(); ++line) {
                received = receive(connection, std::chrono::milliseconds(1000));
                if (received.empty() && !send_all(connection, "X-Slow: " + std::to_string(line) + "\r\n"))
                    break;
            }
        } else if (kind == "request line of 1 MB") {
            send_all(connection, "GET /" + std::string(std::size_t{1} << 20, 'a') + " HTTP/1.1\r\n\r\n");
            received = receive(connection, std::chrono::seconds(5));
        } else if (kind == "smuggled request") {
            const std::string inner = get("/api/curve?plan=50/2", port);
            send_all(connection, "GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                     std::to_string(inner.size()) + "\r\n\r\n" + inner);
            received = receive(connection, std::chrono::seconds(5));
        } else if (kind == "range flood") {
            std::string ranges = "Range: bytes=0-";
            while (ranges.size() < 8000)
                ranges += ",0-";
            send_all(connection, get("/", port, ranges + "\r\nConnection: close\r\n"));
            received = receive(connection, std::chrono::seconds(5));
        } else if (kind == "curve at the time limit") {
            send_all(connection, get("/api/curve?plan=1000/0/3000%2B1000/1000/3000%2B1000/2999/3000", port,
                                     "Connection: close\r\n"));
            received = receive(connection, std::chrono::seconds(30));
        } else if (kind == "design at the time limit") {
            send_all(connection,
                     get("/api/design?aql=0.0001&uql=0.0002&stages=2", port, "Connection: close\r\n"));
            received = receive(connection, std::chrono::seconds(30));
        }
        close(connection);
        // A slow head cut short by the end of the run got no answer of its own.
        if (!received.empty() || !done) tally.add(kind, received);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "--hostile") == 0)) {
        std::fprintf(stderr, "usage: serve_load PORT CLIENTS REQUESTS [--hostile]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int clients = std::atoi(argv[2]);
    const long requests = std::atol(argv[3]);
    const bool hostile = argc == 5;

    std::atomic<bool> done{false};
    Tally tally;
    std::vector<std::thread> hostiles;
    if (hostile) {
        // Sixteen slow heads (as many as the probe that once stopped every
        // answer), two of each other kind, one of each time-limit request.
        const std::vector<std::pair<std::string, int>> kinds{
            {"slow header lines", 16}, {"request line of 1 MB", 2},    {"smuggled request", 2},
            {"range flood", 2},        {"curve at the time limit", 1}, {"design at the time limit", 1},
        };
        for (const auto& [kind, count] : kinds) {
            for (int i = 0; i < count; ++i)
                hostiles.emplace_back(run_hostile, kind, port, std::cref(done), std::ref(tally));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all of them at work
    }

    std::atomic<long> next{0};
    std::atomic<long> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);  // loopback only
            client.set_keep_alive(true);
            client.set_read_timeout(std::chrono::seconds(30));
            std::vector<double>& mine = latencies[static_cast<std::size_t>(c)];
            for (long i; (i = next.fetch_add(1)) < requests;) {
                const std::string& target = TARGETS[static_cast<std::size_t>(i) % TARGETS.size()];
                const auto sent = Clock::now();
                const httplib::Result result = client.Get(target);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                const int expected = target.find("x/2") != std::string::npos ? 400 : 200;
                if (!result || result->status != expected) {
                    if (failures.fetch_add(1) < 10) {
                        std::fprintf(stderr, "serve_load: %s: %s\n", target.c_str(),
                                     result ? std::to_string(result->status).c_str()
                                            : httplib::to_string(result.error()).c_str());
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    for (std::thread& thread : hostiles)
        thread.join();

    std::vector<double> all;
    for (const auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double q) {
        return all.empty() ? 0.0
                           : all[std::min(all.size() - 1,
                                          static_cast<std::size_t>(q * static_cast<double>(all.size())))];
    };
    std::printf(
        "requests %ld clients %d seconds %.2f rps %.0f p50_ms %.2f p99_ms %.2f max_ms %.2f failures %ld%s\n",
        requests, clients, seconds, static_cast<double>(requests) / seconds, percentile(0.50),
        percentile(0.99), all.empty() ? 0.0 : all.back(), failures.load(),
        hostile ? " (beside hostile clients)" : "");
    if (hostile) tally.print();
    return failures == 0 ? 0 : 1;
}
