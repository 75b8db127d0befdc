#include "dialogue/thread_count.hpp"

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace varnoke::dialogue {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

unsigned affinity_processor_count() {
    // A mask too small for the machine's processor numbers fails with
    // EINVAL; it grows until it holds them.
    for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
        cpu_set_t* mask = CPU_ALLOC(static_cast<unsigned>(size));
        if (mask == nullptr) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(static_cast<unsigned>(size));
        const int status = sched_getaffinity(0, bytes, mask);
        const int count = status == 0 ? CPU_COUNT_S(bytes, mask) : 0;
        CPU_FREE(mask);
        if (status == 0) return count > 0 ? static_cast<unsigned>(count) : 1;
        if (errno != EINVAL) break;
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

unsigned thread_count_for(const char* variable, unsigned processors) {
    const unsigned fallback = processors > 0 ? processors : 1;
    if (variable == nullptr) return fallback;
    const char* c = variable;
    while (is_blank(*c))
        ++c;
    if (!is_digit(*c)) return fallback;
    unsigned long long value = 0;
    while (is_digit(*c)) {
        // Saturates just past the cap, so any number of digits is fine.
        if (value <= THREAD_COUNT_MAX) value = value * 10 + static_cast<unsigned>(*c - '0');
        ++c;
    }
    while (is_blank(*c))
        ++c;
    if (*c != '\0' || value == 0) return fallback;
    return value > THREAD_COUNT_MAX ? THREAD_COUNT_MAX : static_cast<unsigned>(value);
}

unsigned batch_thread_count() {
    return thread_count_for(std::getenv("VARNOKE_THREADS"), affinity_processor_count());
}

}  // namespace varnoke::dialogue
