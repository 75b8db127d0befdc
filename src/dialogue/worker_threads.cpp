#include "dialogue/worker_threads.hpp"

#include <new>
#include <system_error>

namespace varnoke::dialogue {

WorkerThreads::WorkerThreads(unsigned wanted) {
    if (wanted <= 1) return;
    try {
        threads_.reserve(wanted - 1);
        for (unsigned index = 1; index < wanted; ++index)
            threads_.emplace_back([this, index] { park(index); });
    } catch (const std::system_error&) {  // no more threads: the ones made do the work
    } catch (const std::bad_alloc&) {
    }
}

WorkerThreads::~WorkerThreads() {
    stopping_ = true;
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkerThreads::run(const std::function<void(unsigned)>& task) {
    task_ = &task;
    running_.store(static_cast<std::uint32_t>(threads_.size()), std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    task(0);
    for (std::uint32_t left = running_.load(std::memory_order_acquire); left != 0;
         left = running_.load(std::memory_order_acquire))
        running_.wait(left, std::memory_order_acquire);
    task_ = nullptr;
}

void WorkerThreads::park(unsigned index) {
    std::uint32_t seen = 0;
    for (;;) {
        for (std::uint32_t round = round_.load(std::memory_order_acquire); round == seen;
             round = round_.load(std::memory_order_acquire))
            round_.wait(round, std::memory_order_acquire);
        seen = round_.load(std::memory_order_acquire);
        if (stopping_) return;
        (*task_)(index);
        if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
    }
}

}  // namespace varnoke::dialogue
