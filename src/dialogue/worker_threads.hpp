// Threads started ahead of the work they are to do, parked until run()
// gives them a task. Starting them is the one step of a parallel run that
// the system may refuse (too many threads, too little address space for
// their stacks): a refusal is not an error, the threads that could be made
// do the work, down to the caller's thread alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace varnoke::dialogue {

class WorkerThreads {
public:
    // Starts up to `wanted` - 1 threads, the caller's thread being the first
    // of the `wanted`; stops at the first that the system cannot make.
    explicit WorkerThreads(unsigned wanted);
    // Ends the parked threads.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // The threads in all, the caller's included: at least 1.
    unsigned count() const { return static_cast<unsigned>(threads_.size()) + 1; }

    // Runs task(index) on every thread, index 0 on the caller's, and returns
    // once every one has returned. The task must not throw.
    void run(const std::function<void(unsigned)>& task);

private:
    void park(unsigned index);

    std::vector<std::thread> threads_;
    const std::function<void(unsigned)>* task_ = nullptr;
    bool stopping_ = false;
    std::atomic<std::uint32_t> round_{0};    // one more for each task, and for the end
    std::atomic<std::uint32_t> running_{0};  // started threads still in the task
};

}  // namespace varnoke::dialogue
