// The ordered pipeline: results in submission order whatever the jobs' times,
// a bounded number of jobs alive, and every way of stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "dialogue/ordered_pipeline.hpp"

namespace varnoke {
namespace {

// A value that counts how many of its kind hold a value at once (moved-from
// ones do not), so that the test sees every job and result held anywhere.
struct Held {
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> peak{0};
    int value = -1;
    bool holds = false;

    explicit Held(int v) : value(v), holds(true) { arrive(); }
    Held(const Held& other) : value(other.value), holds(other.holds) {
        if (holds) arrive();
    }
    Held(Held&& other) noexcept : value(other.value), holds(std::exchange(other.holds, false)) {}
    Held& operator=(const Held&) = delete;
    Held& operator=(Held&&) = delete;
    ~Held() {
        if (holds) alive.fetch_sub(1);
    }
    static void reset() {
        alive = 0;
        peak = 0;
    }

private:
    static void arrive() {
        const int now = alive.fetch_add(1) + 1;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
    }
};

using Pipeline = OrderedPipeline<Held, Held>;

// Jobs of random length, from none to 200 microseconds.
Held slow_square(Held& job) {
    thread_local std::mt19937 random(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
    return Held(job.value * job.value);
}

TEST(OrderedPipeline, DeliversInOrderWithABoundedWindow) {
    struct Case {
        unsigned threads;
        std::size_t window;
    };
    const Case cases[] = {{1, 8}, {2, 1}, {2, 3}, {4, 4}, {8, 16}, {16, 5}};
    for (const Case& c : cases) {
        Held::reset();
        std::vector<int> delivered;
        int submitted = 0;
        std::size_t peak_in_flight = 0;
        {
            Pipeline pipeline(c.threads, c.window, slow_square, [&](Held& result) {
                delivered.push_back(result.value);
                return true;
            });
            for (int i = 0; i < 1500; ++i) {
                ASSERT_TRUE(pipeline.submit(Held(i)));
                ++submitted;
                peak_in_flight = std::max(peak_in_flight, static_cast<std::size_t>(submitted) - delivered.size());
            }
            ASSERT_TRUE(pipeline.finish());
        }
        ASSERT_EQ(delivered.size(), 1500u);
        for (int i = 0; i < 1500; ++i) ASSERT_EQ(delivered[static_cast<std::size_t>(i)], i * i) << i;
        EXPECT_LE(peak_in_flight, c.window) << c.threads << " threads";
        // Jobs and results alive at once: a job and its result for each job
        // in flight (both only while the result is made), the job being
        // submitted and the result being delivered.
        EXPECT_LE(Held::peak.load(), 2 * static_cast<int>(c.window) + 2) << c.threads << " threads";
        EXPECT_EQ(Held::alive.load(), 0);
    }
}

TEST(OrderedPipeline, WithOneThreadComputesOnTheOwnersThreadAtOnce) {
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<int> delivered;
    Pipeline pipeline(
        1, 16,
        [&](Held& job) {
            EXPECT_EQ(std::this_thread::get_id(), owner);
            return Held(job.value + 1);
        },
        [&](Held& result) {
            delivered.push_back(result.value);
            return true;
        });
    EXPECT_EQ(pipeline.worker_count(), 0u);
    ASSERT_TRUE(pipeline.submit(Held(1)));
    EXPECT_EQ(delivered, std::vector<int>{2}) << "delivered before submit returns";
}

TEST(OrderedPipeline, DeliversOnTheOwnersThread) {
    const std::thread::id owner = std::this_thread::get_id();
    std::atomic<int> computed_elsewhere{0};
    int delivered = 0;
    Pipeline pipeline(
        4, 8,
        [&](Held& job) {
            if (std::this_thread::get_id() != owner) ++computed_elsewhere;
            return Held(job.value);
        },
        [&](Held&) {
            EXPECT_EQ(std::this_thread::get_id(), owner);
            ++delivered;
            return true;
        });
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(pipeline.submit(Held(i)));
    ASSERT_TRUE(pipeline.finish());
    EXPECT_EQ(delivered, 200);
    EXPECT_EQ(computed_elsewhere.load(), 200);
}

// The answers end mid-batch: the owner stops submitting and finishes; then
// it may write on (the half-answered plan) and even submit again.
TEST(OrderedPipeline, FinishDeliversEverythingSubmittedWhenTheProducerStopsEarly) {
    for (const unsigned threads : {1u, 3u}) {
        std::vector<int> delivered;
        Pipeline pipeline(threads, 64, slow_square, [&](Held& result) {
            delivered.push_back(result.value);
            return true;
        });
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(pipeline.submit(Held(i)));
        ASSERT_TRUE(pipeline.finish());
        EXPECT_EQ(delivered, (std::vector<int>{0, 1, 4, 9, 16, 25, 36, 49, 64, 81}));
        ASSERT_TRUE(pipeline.submit(Held(10)));
        ASSERT_TRUE(pipeline.finish());
        EXPECT_EQ(delivered.back(), 100);
    }
}

// Destroyed with jobs in flight (the owner gave up): no delivery after, the
// threads join, nothing leaks.
TEST(OrderedPipeline, DestructionDropsWhatWasNotDelivered) {
    Held::reset();
    std::atomic<int> delivered{0};
    {
        Pipeline pipeline(4, 32, slow_square, [&](Held&) {
            ++delivered;
            return true;
        });
        for (int i = 0; i < 32; ++i) ASSERT_TRUE(pipeline.submit(Held(i)));
    }
    const int at_destruction = delivered.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(delivered.load(), at_destruction);
    EXPECT_EQ(Held::alive.load(), 0);
}

// The consumer says stop at the tenth result: nothing is delivered after it
// and the owner learns it from submit and finish.
TEST(OrderedPipeline, StopsWhenTheConsumerStops) {
    for (const unsigned threads : {1u, 4u}) {
        std::vector<int> delivered;
        Pipeline pipeline(threads, 4, slow_square, [&](Held& result) {
            delivered.push_back(result.value);
            return delivered.size() < 10;
        });
        int accepted = 0;
        for (int i = 0; i < 100; ++i) {
            if (!pipeline.submit(Held(i))) break;
            ++accepted;
        }
        EXPECT_LT(accepted, 100);
        EXPECT_FALSE(pipeline.finish());
        EXPECT_FALSE(pipeline.submit(Held(0)));
        ASSERT_EQ(delivered.size(), 10u) << threads << " threads";
        for (int i = 0; i < 10; ++i) EXPECT_EQ(delivered[static_cast<std::size_t>(i)], i * i);
    }
}

// A job that throws: the results before it arrive, then its exception, and
// nothing after it.
TEST(OrderedPipeline, HandsOnTheExceptionOfAJobInItsPlace) {
    for (const unsigned threads : {1u, 4u}) {
        std::vector<int> delivered;
        Pipeline pipeline(
            threads, 8,
            [](Held& job) {
                if (job.value == 20) throw std::runtime_error("job 20 failed");
                return Held(job.value);
            },
            [&](Held& result) {
                delivered.push_back(result.value);
                return true;
            });
        bool thrown = false;
        try {
            for (int i = 0; i < 100; ++i)
                if (!pipeline.submit(Held(i))) break;
            pipeline.finish();
        } catch (const std::runtime_error& error) {
            thrown = true;
            EXPECT_STREQ(error.what(), "job 20 failed");
        }
        EXPECT_TRUE(thrown);
        ASSERT_EQ(delivered.size(), 20u) << threads << " threads";
        for (int i = 0; i < 20; ++i) EXPECT_EQ(delivered[static_cast<std::size_t>(i)], i);
        EXPECT_FALSE(pipeline.submit(Held(0)));
    }
}

}  // namespace
}  // namespace varnoke
