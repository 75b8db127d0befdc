#include "iteration_limit_scan.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "program_levels.hpp"

namespace varnoke::accuracy {

namespace {

constexpr double YIELDS[] = {0.75, 0.90, 0.95, 0.99};

// The first hit of one sample size, in the order ac, yield, level.
std::optional<IterationLimitHit> hit_of(std::int32_t n) {
    for (std::int32_t ac = 0; ac < n; ++ac) {
        if (program_level(Level::IQL, n, ac, 0.5).iteration_limit_messages > 0)
            return IterationLimitHit{n, ac, 0.5, Level::IQL};
        for (const double y : YIELDS) {
            for (const Level level : {Level::AQL, Level::UQL}) {
                if (program_level(level, n, ac, y).iteration_limit_messages > 0)
                    return IterationLimitHit{n, ac, y, level};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<IterationLimitHit> first_iteration_limit_hit(std::int32_t from, std::int32_t to,
                                                           unsigned threads) {
    std::atomic<std::int32_t> next{from};
    std::atomic<std::int32_t> smallest{to + 1};  // the smallest n with a hit so far
    std::mutex guard;
    std::optional<IterationLimitHit> best;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) {
        workers.emplace_back([&] {
            for (;;) {
                const std::int32_t n = next.fetch_add(1);
                if (n > to || n >= smallest.load()) return;
                const std::optional<IterationLimitHit> hit = hit_of(n);
                if (!hit) continue;
                const std::lock_guard<std::mutex> lock(guard);
                if (!best || hit->n < best->n) {
                    best = hit;
                    smallest = hit->n;
                }
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    return best;
}

}  // namespace varnoke::accuracy
