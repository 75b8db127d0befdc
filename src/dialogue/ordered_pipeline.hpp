// Jobs computed on worker threads, results handed on in the order the jobs
// came in.
//
// One thread, the owner, submits jobs and receives the results: submit and
// finish call `deliver` on the owner's thread with each result in
// submission order, so whatever the owner writes stays in order with what
// deliver writes. At most `window` jobs are in flight (submitted and not yet
// delivered); a submit with a full window first waits for the oldest result
// and delivers it, so memory stays bounded however many jobs come.
//
// With fewer than two threads nothing runs in the background: submit
// computes the job and delivers its result at once.
//
// Stopping: the owner may stop submitting at any time and call finish, which
// delivers every job submitted; deliver returns false to stop the pipeline,
// after which the jobs not yet delivered are dropped and submit and finish
// return false. A job that throws stops the pipeline too, and its exception
// is thrown to the owner when its result would have been delivered (the
// results before it are delivered first). The destructor drops what was not
// delivered and joins the threads. Job and Result need only be move
// constructible.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace varnoke {

template <class Job, class Result>
class OrderedPipeline {
public:
    using Work = std::function<Result(Job&)>;
    using Deliver = std::function<bool(Result&)>;

    OrderedPipeline(unsigned threads, std::size_t window, Work work, Deliver deliver)
        : work_(std::move(work)), deliver_(std::move(deliver)),
          slots_(threads < 2 ? 0 : std::max<std::size_t>(window, 1)) {
        if (threads < 2) return;
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run_worker(); });
    }

    ~OrderedPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        job_ready_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Hands on the job; false when the pipeline has stopped (the job is
    // dropped).
    bool submit(Job job) {
        if (stopped_) return false;
        if (workers_.empty()) {
            Result result = call_work(job);
            return deliver_result(result);
        }
        std::unique_lock lock(mutex_);
        while (submitted_ - delivered_ == slots_.size())
            if (!deliver_oldest(lock)) return false;
        Slot& slot = slots_[submitted_ % slots_.size()];
        slot.job.emplace(std::move(job));
        slot.done = false;
        ++submitted_;
        // A sleeping worker is woken only once jobs queue up: a worker that
        // is awake takes the next job when it finishes its own, and each
        // wake-up costs the owner, on whom the whole run waits, a system call.
        const bool wake = idle_workers_ > 0 && submitted_ - taken_ >= WAKE_BACKLOG;
        // Results already done go out now rather than at the next full window.
        bool more = true;
        while (more && delivered_ < submitted_ && slots_[delivered_ % slots_.size()].done)
            more = deliver_oldest(lock);
        lock.unlock();
        if (wake) job_ready_.notify_one();
        return more;
    }

    // Delivers the results of every job submitted; false when the pipeline
    // stopped. Jobs may be submitted after it.
    bool finish() {
        if (stopped_) return false;
        if (workers_.empty()) return true;
        std::unique_lock lock(mutex_);
        while (delivered_ < submitted_)
            if (!deliver_oldest(lock)) return false;
        return true;
    }

    // The number of worker threads (0: the owner computes each job).
    std::size_t worker_count() const { return workers_.size(); }

private:
    struct Slot {
        std::optional<Job> job;
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };

    static constexpr std::size_t NOBODY_WAITS = static_cast<std::size_t>(-1);
    // Jobs waiting for a worker before a sleeping one is woken.
    static constexpr std::size_t WAKE_BACKLOG = 4;

    Result call_work(Job& job) {
        try {
            return work_(job);
        } catch (...) {
            stopped_ = true;
            throw;
        }
    }

    bool deliver_result(Result& result) {
        bool more = false;
        try {
            more = deliver_(result);
        } catch (...) {
            stopped_ = true;
            throw;
        }
        if (!more) stopped_ = true;
        return more;
    }

    // Waits for the oldest job in flight, takes its result and delivers it
    // with the lock released.
    bool deliver_oldest(std::unique_lock<std::mutex>& lock) {
        Slot& slot = slots_[delivered_ % slots_.size()];
        // Jobs that wait for a worker while every worker sleeps would never
        // be done.
        if (!slot.done && taken_ < submitted_ && idle_workers_ > 0) job_ready_.notify_all();
        waiting_for_ = delivered_;
        result_ready_.wait(lock, [&] { return slot.done; });
        waiting_for_ = NOBODY_WAITS;
        std::optional<Result> result = std::move(slot.result);
        const std::exception_ptr error = std::exchange(slot.error, nullptr);
        slot.result.reset();
        ++delivered_;
        if (error) {
            stop(lock);
            std::rethrow_exception(error);
        }
        lock.unlock();
        bool more = false;
        try {
            more = deliver_result(*result);
        } catch (...) {
            lock.lock();
            stop(lock);
            throw;
        }
        lock.lock();
        if (!more) stop(lock);
        return more;
    }

    // Called with the lock held: the workers end after their current job.
    void stop(std::unique_lock<std::mutex>&) {
        stopped_ = true;
        stopping_ = true;
        job_ready_.notify_all();
    }

    void run_worker() {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!stopping_ && taken_ == submitted_) {
                ++idle_workers_;
                job_ready_.wait(lock);
                --idle_workers_;
            }
            if (stopping_) return;
            const std::size_t sequence = taken_++;
            Slot& slot = slots_[sequence % slots_.size()];
            std::optional<Result> result;
            std::exception_ptr error;
            {
                Job job = std::move(*slot.job);
                slot.job.reset();
                lock.unlock();
                try {
                    result.emplace(work_(job));
                } catch (...) {
                    error = std::current_exception();
                }
            }  // the job goes before its result is stored
            lock.lock();
            if (result) slot.result.emplace(std::move(*result));
            slot.error = error;
            slot.done = true;
            if (waiting_for_ == sequence) result_ready_.notify_one();
        }
    }

    Work work_;
    Deliver deliver_;
    bool stopped_ = false;  // the owner's view: no more jobs are taken

    std::mutex mutex_;
    std::condition_variable job_ready_;     // workers wait here for a job
    std::condition_variable result_ready_;  // the owner waits here for a result
    std::vector<Slot> slots_;               // the window, a ring indexed by sequence number
    std::size_t submitted_ = 0;             // sequence numbers: submitted, taken by a worker, delivered
    std::size_t taken_ = 0;
    std::size_t delivered_ = 0;
    std::size_t waiting_for_ = NOBODY_WAITS;
    unsigned idle_workers_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;      // last: started when everything else is ready
};

}  // namespace varnoke
