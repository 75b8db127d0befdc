#include <sched.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <thread>
#include <vector>

#include "dialogue/thread_count.hpp"

namespace varnoke::dialogue {
namespace {

TEST(ThreadCount, TakesTheVariableOrFallsBackToTheProcessors) {
    struct Case {
        const char* variable;
        unsigned expected;
    };
    constexpr unsigned processors = 12;
    const Case cases[] = {
        {nullptr, processors},  // unset
        {"", processors},       // set but empty
        {"1", 1},               // sequential
        {"4", 4},
        {" 8\n", 8},  // blanks around the number
        {"007", 7},
        {"256", 256},
        {"257", dialogue::THREAD_COUNT_MAX},                      // capped
        {"99999999999999999999999", dialogue::THREAD_COUNT_MAX},  // past every integer type
        {"0", processors},                                        // 0: the automatic count
        {"-3", processors},
        {"+4", processors},
        {"4x", processors},
        {"0x10", processors},
        {"four", processors},
        {"4 4", processors},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogue::thread_count_for(c.variable, processors), c.expected)
            << (c.variable == nullptr ? "unset" : c.variable);
    EXPECT_EQ(dialogue::thread_count_for(nullptr, 0), 1u) << "no processor reported: one thread";
}

TEST(ThreadCount, ReadsTheEnvironment) {
    ASSERT_EQ(setenv("VARNOKE_THREADS", "3", 1), 0);
    EXPECT_EQ(dialogue::batch_thread_count(), 3u);
    ASSERT_EQ(setenv("VARNOKE_THREADS", "many", 1), 0);
    EXPECT_EQ(dialogue::batch_thread_count(), dialogue::affinity_processor_count());
    ASSERT_EQ(unsetenv("VARNOKE_THREADS"), 0);
    EXPECT_EQ(dialogue::batch_thread_count(), dialogue::affinity_processor_count());
}

// The count follows the affinity mask, as taskset narrows it; a thread of
// its own changes its mask without touching the test's.
TEST(ThreadCount, CountsTheProcessorsOfTheAffinityMask) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const int available = CPU_COUNT(&allowed);
    EXPECT_EQ(dialogue::affinity_processor_count(), static_cast<unsigned>(available));

    std::vector<std::size_t> cpus;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    for (std::size_t count = 1; count <= cpus.size(); ++count) {
        unsigned seen = 0;
        std::thread narrowed([&] {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            for (std::size_t i = 0; i < count; ++i)
                CPU_SET(cpus[i], &mask);
            if (sched_setaffinity(0, sizeof mask, &mask) == 0) seen = dialogue::affinity_processor_count();
        });
        narrowed.join();
        EXPECT_EQ(seen, count);
    }
}

}  // namespace
}  // namespace varnoke::dialogue
