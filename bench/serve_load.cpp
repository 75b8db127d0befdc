// Load on a running `varnoke-plan serve`: CLIENTS threads, each with its own
// keep-alive connection to 127.0.0.1, share REQUESTS requests that cycle
// through a fixed mix of the page and API requests. Prints the requests per
// second, the latency percentiles and the failures (any status but 200).
//
// Usage: serve_load PORT CLIENTS REQUESTS
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: serve_load PORT CLIENTS REQUESTS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int clients = std::atoi(argv[2]);
    const long requests = std::atol(argv[3]);

    std::atomic<long> next{0};
    std::atomic<long> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);  // loopback only
            client.set_keep_alive(true);
            client.set_read_timeout(std::chrono::seconds(30));
            std::vector<double>& mine = latencies[static_cast<std::size_t>(c)];
            for (long i; (i = next.fetch_add(1)) < requests;) {
                const std::string& target = TARGETS[static_cast<std::size_t>(i) % TARGETS.size()];
                const auto sent = std::chrono::steady_clock::now();
                const httplib::Result result = client.Get(target);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                        .count());
                const int expected = target.find("x/2") != std::string::npos ? 400 : 200;
                if (!result || result->status != expected) ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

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
        "requests %ld clients %d seconds %.2f rps %.0f p50_ms %.2f p99_ms %.2f max_ms %.2f failures %ld\n",
        requests, clients, seconds, static_cast<double>(requests) / seconds, percentile(0.50),
        percentile(0.99), all.empty() ? 0.0 : all.back(), failures.load());
    return failures == 0 ? 0 : 1;
}
