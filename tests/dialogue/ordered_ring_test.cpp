// The ordered ring with a job of its own that knows nothing of plans: each
// job adds a number of its own to the sum that the job before hands on, and
// its result is that sum as a text, written to two streams. The streams
// must get every job up to the last in order with the right sums, never
// more jobs in flight than the ring holds, nothing after a stop or a failed
// job, and the first failure; and a thread that is held up in the middle of
// a job (as a busy machine holds up a thread that it does not schedule) must
// not hold up the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/ordered_ring.hpp"
#include "dialogue/worker_threads.hpp"

namespace varnoke::dialogue {
namespace {

constexpr std::uint64_t NONE = std::numeric_limits<std::uint64_t>::max();

std::uint64_t number_of(std::uint64_t job) {
    return job * 2654435761U % 1000;
}

std::string text_of(std::uint64_t job, std::uint64_t sum) {
    return "job " + std::to_string(job) + " sum " + std::to_string(sum);
}

// Waits until `done` holds, at most a minute: a ring that waits for a held-up
// thread never gets there, and the test then fails instead of hanging.
template <typename Done>
bool wait_until(const Done& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class Sums {
public:
    struct Carry {
        std::uint64_t sum = 0;
        std::uint64_t job = NONE;  // the job that handed it on
    };
    struct Result {
        std::uint64_t job = 0;
        std::uint64_t sum = 0;
        std::string text;
    };
    struct Scratch {};

    // The settings of a case.
    std::uint64_t last = 299;                 // the job that stops the run
    std::uint64_t failing[2] = {NONE, NONE};  // jobs whose completion throws
    std::uint64_t held_in_prepare = NONE;     // its first computation waits until it is written
    std::uint64_t held_in_complete = NONE;    // its first computation waits until another is taken
    std::size_t slots = 0;                    // the ring's, for the check of the jobs in flight

    std::vector<std::string> streams[2];
    std::atomic<std::uint64_t> written[2] = {0, 0};  // the jobs written to each stream
    std::atomic<bool> overrun{false};                // a job started before its slot was free
    std::atomic<bool> gave_up{false};
    std::atomic<bool> held_prepare{false};
    std::atomic<bool> held_complete{false};

    Carry first_carry() const { return {}; }

    Carry prepare(std::uint64_t job, const Carry& before, Scratch&, Result* result) {
        if (result != nullptr) {
            if (job == held_in_prepare && !held_prepare.exchange(true)) {
                if (!wait_until([&] { return written[0].load() > job; })) gave_up = true;
            }
            const std::uint64_t oldest = std::min(written[0].load(), written[1].load());
            if (job >= oldest + slots) overrun = true;
        }
        EXPECT_EQ(before.job + 1, job) << "not the carry of the job before";
        const Carry after{before.sum + number_of(job), job};
        if (result != nullptr) *result = {job, after.sum, {}};
        return after;
    }
    bool ends_run(const Carry& after) const { return after.job == last; }
    template <typename Stop>
    void complete(Scratch&, Result& result, const Stop& stop) {
        if (result.job == failing[0] || result.job == failing[1])
            throw std::runtime_error("job " + std::to_string(result.job) + " failed");
        if (result.job == held_in_complete && !held_complete.exchange(true)) {
            if (!wait_until(stop)) gave_up = true;
            return;
        }
        result.text = text_of(result.job, result.sum);
    }
    std::size_t stream_count() const { return 2; }
    void write(std::size_t stream, const Result& result) {
        streams[stream].push_back(result.text);
        written[stream].store(result.job + 1);
        // The second stream is slower, so that the ring fills up behind it.
        if (stream == 1 && result.job % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
};

std::vector<std::string> expected_texts(std::uint64_t jobs) {
    std::vector<std::string> texts;
    std::uint64_t sum = 0;
    for (std::uint64_t job = 0; job < jobs; ++job) {
        sum += number_of(job);
        texts.push_back(text_of(job, sum));
    }
    return texts;
}

struct RingRun {
    Sums::Carry after;             // the carry after the last job
    std::uint64_t repeated = 0;    // jobs computed a second time
    std::uint64_t recomputed = 0;  // carries computed again
};

// Runs the case on `threads` threads with two jobs a thread in flight.
RingRun run_ring(Sums& sums, unsigned threads) {
    WorkerThreads pool(threads);
    EXPECT_EQ(pool.count(), threads);
    OrderedRing<Sums> ring(sums, pool.count(), 2);
    sums.slots = 2 * pool.count();
    RingRun run;
    run.after = ring.run(pool);
    run.repeated = ring.repeated_jobs();
    run.recomputed = ring.carries_computed_again();
    return run;
}

const unsigned THREAD_COUNTS[] = {1, 2, 3, 8};

TEST(OrderedRing, WritesEveryJobInOrderWithTheCarryOfTheOneBefore) {
    for (const unsigned threads : THREAD_COUNTS) {
        Sums sums;
        const Sums::Carry after = run_ring(sums, threads).after;
        EXPECT_EQ(sums.streams[0], expected_texts(300)) << threads << " threads";
        EXPECT_EQ(sums.streams[1], sums.streams[0]) << threads << " threads";
        EXPECT_EQ(after.job, 299U);
        EXPECT_EQ(text_of(after.job, after.sum), expected_texts(300).back());
        EXPECT_FALSE(sums.overrun) << threads << " threads: more jobs in flight than the ring holds";
    }
}

TEST(OrderedRing, StopsAtTheJobThatSaysItIsTheLast) {
    for (const unsigned threads : THREAD_COUNTS) {
        for (const std::uint64_t last : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{57}}) {
            Sums sums;
            sums.last = last;  // every job after it exists, and none may be written
            const Sums::Carry after = run_ring(sums, threads).after;
            EXPECT_EQ(sums.streams[0], expected_texts(last + 1)) << threads << " threads, last " << last;
            EXPECT_EQ(sums.streams[1], sums.streams[0]);
            EXPECT_EQ(after.job, last);
        }
    }
}

// Short runs, one after the other on the same threads: the end of a run
// meets the threads at ever other points, and none may miss it.
TEST(OrderedRing, EndsEveryShortRun) {
    WorkerThreads pool(8);
    for (int run = 0; run < 3000; ++run) {
        Sums sums;
        sums.last = static_cast<std::uint64_t>(run % 5);
        sums.slots = 2 * pool.count();
        OrderedRing<Sums> ring(sums, pool.count(), 2);
        ring.run(pool);
        ASSERT_EQ(sums.streams[0], expected_texts(sums.last + 1)) << "run " << run;
    }
}

TEST(OrderedRing, KeepsTheFirstFailureAndWritesNothingFromIt) {
    for (const unsigned threads : THREAD_COUNTS) {
        Sums sums;
        sums.failing[0] = 41;  // the later one may well fail first
        sums.failing[1] = 40;
        try {
            run_ring(sums, threads);
            ADD_FAILURE() << "no failure with " << threads << " threads";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "job 40 failed") << threads << " threads";
        }
        EXPECT_EQ(sums.streams[0], expected_texts(40)) << threads << " threads";
        EXPECT_EQ(sums.streams[1], sums.streams[0]);
    }
}

// A thread held up in the cheap first step of a job (its carry not handed
// on) or in the costly rest: the others compute the carry and the job
// themselves, and the run ends while the thread is still held up.
TEST(OrderedRing, DoesNotWaitForAThreadThatIsHeldUp) {
    for (const unsigned threads : {2U, 3U, 8U}) {
        for (const bool in_prepare : {false, true}) {
            Sums sums;
            (in_prepare ? sums.held_in_prepare : sums.held_in_complete) = 10;
            const RingRun run = run_ring(sums, threads);
            EXPECT_FALSE(sums.gave_up) << threads << " threads: the run waited for the held-up thread";
            EXPECT_GE(run.repeated, 1U) << "the held-up job was not computed again";
            if (in_prepare) {
                EXPECT_GE(run.recomputed, 1U) << "the carry it held was not computed again";
            }
            EXPECT_TRUE(in_prepare ? sums.held_prepare.load() : sums.held_complete.load());
            EXPECT_EQ(sums.streams[0], expected_texts(300)) << threads << " threads";
            EXPECT_EQ(sums.streams[1], sums.streams[0]);
        }
    }
}

TEST(WorkerThreads, RunsTheTaskOnEveryThreadEachTime) {
    WorkerThreads pool(4);
    ASSERT_EQ(pool.count(), 4U);
    for (int round = 0; round < 3; ++round) {
        std::atomic<unsigned> seen{0};
        pool.run([&](unsigned index) { seen.fetch_or(1U << index); });
        EXPECT_EQ(seen.load(), 0b1111U);
    }
    EXPECT_EQ(WorkerThreads(1).count(), 1U);
    EXPECT_EQ(WorkerThreads(0).count(), 1U);
}

}  // namespace
}  // namespace varnoke::dialogue
