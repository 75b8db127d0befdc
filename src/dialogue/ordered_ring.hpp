// An ordered parallel ring: jobs numbered from 0 computed on several
// threads, side by side, and their results written to one or more streams
// in the order of the jobs, with a bounded number of jobs in flight.
//
// Each job hands on a small carry to the next: the job computes its result
// from the carry before it, and the carry after it comes from a cheap first
// step of the job (prepare) before the costly rest (complete). A job may say
// that it is the last one (a stop in the middle of the jobs that exist):
// nothing after it is written. A job that throws is the last one too; its
// result is not written and run() throws what it threw, for the first such
// job in the order of the jobs.
//
// No thread waits for another one's progress that it could make itself, so
// that a thread that the system does not schedule for a while (a busy
// machine) does not hold up the others:
//   - every thread takes the next job itself: there is no reading or
//     dispatching thread;
//   - a carry that the job before has not handed on yet is computed from an
//     earlier one (prepare is a pure function of its job and carry);
//   - when the ring is full because its oldest job is not done, a waiting
//     thread computes that job once more, on a result of its own; the first
//     computation that finishes is taken, the other is dropped;
//   - each stream is written by whichever thread finds it free, right after
//     finishing a job.
// A thread waits (on a futex, with no system call for the thread that ends
// the wait unless someone waits) only when there is nothing it could do.
//
// Work is a class with:
//   using Carry = ...;    trivially copyable, a few dozen bytes
//   using Result = ...;   default-constructible, reused from job to job
//   using Scratch = ...;  default-constructible, one a thread
//   Carry first_carry() const;          the carry before job 0
//   Carry prepare(std::uint64_t job, const Carry& before, Scratch&, Result*) const;
//       the carry after `job`; with a result, also what complete needs
//   bool ends_run(const Carry& after) const;   no job after this one
//   template <typename Stop> void complete(Scratch&, Result&, const Stop& stop) const;
//       the rest of the result; may give up early once stop() is true
//   std::size_t stream_count() const;
//   void write(std::size_t stream, const Result&);   one thread a stream at a time
// prepare, ends_run and complete run on several threads at once, and on the
// same job more than once.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "dialogue/worker_threads.hpp"

namespace varnoke::dialogue {

namespace ring_detail {

// A value of a trivially copyable type in atomic words, each of them 32 bits
// of the value under a 32-bit tag: readers take it only when every word
// holds the tag they look for, so writers need no lock, and a writer that
// was held up and writes an old value late spoils the cell for its readers
// (who then do without it) but never gives them a wrong value. Every writer
// of a tag writes the same value.
template <typename T>
class TaggedCell {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t WORDS = (sizeof(T) + 3) / 4;

public:
    void write(std::uint32_t tag, const T& value) {
        std::array<std::uint32_t, WORDS> chunks{};
        std::memcpy(chunks.data(), &value, sizeof(T));
        for (std::size_t i = 0; i < WORDS; ++i)
            words_[i].store(std::uint64_t{tag} << 32 | chunks[i], std::memory_order_release);
    }
    // The tag of the first word, 0 for a cell never written.
    std::uint32_t first_tag() const {
        return static_cast<std::uint32_t>(words_[0].load(std::memory_order_acquire) >> 32);
    }
    // The value under `tag`, when every word holds it.
    bool read(std::uint32_t tag, T& value) const {
        std::array<std::uint32_t, WORDS> chunks{};
        for (std::size_t i = 0; i < WORDS; ++i) {
            const std::uint64_t word = words_[i].load(std::memory_order_acquire);
            if (static_cast<std::uint32_t>(word >> 32) != tag) return false;
            chunks[i] = static_cast<std::uint32_t>(word);
        }
        std::memcpy(static_cast<void*>(&value), chunks.data(), sizeof(T));
        return true;
    }

private:
    std::array<std::atomic<std::uint64_t>, WORDS> words_{};
};

// Counters that threads wait on hold a job's number + 1 cut to 32 bits,
// the size that the kernel's futex waits on directly; far more than the
// jobs in flight, which is all that comparisons of counters need.
inline bool reached(std::uint32_t seen, std::uint64_t target) {
    return static_cast<std::int32_t>(seen - static_cast<std::uint32_t>(target)) >= 0;
}

inline std::uint32_t tag_of(std::uint64_t job) {
    return static_cast<std::uint32_t>(job + 1);
}

}  // namespace ring_detail

template <typename Work>
class OrderedRing {
public:
    using Carry = typename Work::Carry;
    using Result = typename Work::Result;
    using Scratch = typename Work::Scratch;

    static constexpr std::uint64_t NO_JOB = std::numeric_limits<std::uint64_t>::max();

    // A ring for `threads` threads with `jobs_per_thread` jobs in flight for
    // each of them; every result and scratch is made here, none later.
    OrderedRing(Work& work, unsigned threads, std::size_t jobs_per_thread)
        : work_(work),
          threads_(std::max(threads, 1U)),
          slots_(std::max<std::size_t>(jobs_per_thread, 2) * threads_),
          memo_(2 * slots_.size()),
          results_(slots_.size() + threads_),
          spares_(threads_),
          scratch_(threads_),
          streams_(work.stream_count()) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            slots_[i].result = &results_[i];
        for (std::size_t i = 0; i < threads_; ++i)
            spares_[i].result = &results_[slots_.size() + i];
    }
    OrderedRing(const OrderedRing&) = delete;
    OrderedRing& operator=(const OrderedRing&) = delete;

    // Runs every job up to the last on the pool's threads (whose count must
    // be the ring's) and writes their results; returns the carry after the
    // last job, or throws what the first failed job threw. Runs once.
    Carry run(WorkerThreads& pool) {
        pool.run([this](unsigned thread) { work(thread); });
        if (error_) std::rethrow_exception(error_);
        return slot_of(last_job_.load(std::memory_order_acquire)).after;
    }

    // The jobs computed more than once, for the benchmarks and the tests.
    std::uint64_t repeated_jobs() const { return repeated_.load(std::memory_order_relaxed); }
    std::uint64_t carries_computed_again() const { return recomputed_.load(std::memory_order_relaxed); }

private:
    using Counter = std::atomic<std::uint32_t>;

    struct alignas(64) Slot {
        Counter done{0};                          // the number + 1 of the last job done here
        Counter written{0};                       // ... that every stream wrote: the slot is free
        std::atomic<std::uint64_t> winner{0};     // ... whose result was taken
        std::atomic<std::uint64_t> repeating{0};  // ... that a second thread computes
        Counter wake{0};  // one step on every write of `written` and on a new last job
        std::atomic<int> writes_left{0};
        // Set by the computation whose result was taken, before `done`.
        Result* result = nullptr;
        Carry after{};
        bool last = false;
        std::exception_ptr error;
    };
    struct alignas(64) Spare {
        Result* result = nullptr;  // a thread's own, to compute into
    };
    struct alignas(64) Stream {
        std::atomic<bool> taken{false};      // a thread is writing it
        std::atomic<std::uint64_t> next{0};  // the job to write next
    };

    Slot& slot_of(std::uint64_t job) { return slots_[job % slots_.size()]; }
    ring_detail::TaggedCell<Carry>& memo_of(std::uint64_t job) { return memo_[job % memo_.size()]; }
    bool is_done(const Slot& slot, std::uint64_t job) const {
        return ring_detail::reached(slot.done.load(std::memory_order_seq_cst), job + 1);
    }
    bool is_free_for(Slot& slot, std::uint64_t job) const {
        return job < slots_.size() ||
               ring_detail::reached(slot.written.load(std::memory_order_seq_cst), job - slots_.size() + 1);
    }
    std::uint64_t last_job() const { return last_job_.load(std::memory_order_seq_cst); }
    // A thread waits for a slot on its `wake`, after a look at what it waits
    // for; whoever changes that steps `wake` afterwards, so that either the
    // look sees the change or the wait ends at once.
    static void wake(Slot& slot) {
        slot.wake.fetch_add(1, std::memory_order_seq_cst);
        slot.wake.notify_all();
    }
    void lower_last_job(std::uint64_t job) {
        std::uint64_t last = last_job_.load(std::memory_order_seq_cst);
        while (job < last && !last_job_.compare_exchange_weak(last, job, std::memory_order_seq_cst)) {
        }
        // Threads that wait for the slot of a job past the new last one.
        if (job < last)
            for (Slot& slot : slots_)
                wake(slot);
    }
    // The oldest job that some stream has not written.
    std::uint64_t oldest_unwritten() const {
        std::uint64_t oldest = NO_JOB;
        for (const Stream& stream : streams_)
            oldest = std::min(oldest, stream.next.load(std::memory_order_seq_cst));
        return oldest;
    }
    bool finished() const {
        const std::uint64_t oldest = oldest_unwritten();
        const std::uint64_t last = last_job();
        return last != NO_JOB && (oldest == NO_JOB || oldest > last);
    }

    void work(unsigned thread) {
        for (;;) {
            const std::uint64_t job = next_job_.fetch_add(1, std::memory_order_relaxed);
            if (job > last_job() || !wait_for_slot(job, thread)) break;
            compute(job, thread);
        }
        // Past the last job: help until every stream has written it.
        while (!finished()) {
            const std::uint64_t oldest = oldest_unwritten();
            if (oldest == NO_JOB || oldest > last_job()) continue;  // finished since the look
            Slot& slot = slot_of(oldest);
            const std::uint32_t seen = slot.wake.load(std::memory_order_seq_cst);
            if (oldest_unwritten() != oldest) continue;
            write_ready();
            if (oldest_unwritten() != oldest) continue;
            if (!repeat_oldest(thread)) slot.wake.wait(seen, std::memory_order_seq_cst);
        }
    }

    // Waits until the slot of `job` is free, doing what can be done in the
    // meantime; false when the job turns out to lie past the last one.
    bool wait_for_slot(std::uint64_t job, unsigned thread) {
        Slot& slot = slot_of(job);
        for (;;) {
            const std::uint32_t seen = slot.wake.load(std::memory_order_seq_cst);
            if (is_free_for(slot, job)) return job <= last_job();
            if (job > last_job()) return false;
            write_ready();
            if (is_free_for(slot, job)) continue;
            if (repeat_oldest(thread)) continue;
            slot.wake.wait(seen, std::memory_order_seq_cst);
        }
    }

    // Computes the oldest unwritten job once more when it is not done and no
    // second computation of it runs; false when there is none such.
    bool repeat_oldest(unsigned thread) {
        const std::uint64_t oldest = oldest_unwritten();
        if (oldest == NO_JOB || oldest > last_job() || oldest >= next_job_.load(std::memory_order_relaxed))
            return false;
        Slot& slot = slot_of(oldest);
        if (is_done(slot, oldest)) return false;
        std::uint64_t repeating = slot.repeating.load(std::memory_order_acquire);
        if (repeating >= oldest + 1 ||
            !slot.repeating.compare_exchange_strong(repeating, oldest + 1, std::memory_order_acq_rel))
            return false;
        repeated_.fetch_add(1, std::memory_order_relaxed);
        compute(oldest, thread);
        return true;
    }

    // The carry before `job`: from the cell where the job before handed it
    // on, or else computed from the newest carry at hand; none when the job
    // was taken and written already (this computation is a late one).
    std::optional<Carry> carry_before(std::uint64_t job, Scratch& scratch) {
        if (job == 0) return work_.first_carry();
        // The carry after the last job that the first stream wrote: older
        // jobs' cells may be in use again.
        std::uint64_t base = NO_JOB;  // the job whose carry is at hand; NO_JOB: before job 0
        Carry carry = work_.first_carry();
        for (const ring_detail::TaggedCell<Carry>& cell : anchor_) {
            const std::uint32_t tag = cell.first_tag();
            if (tag == 0) continue;
            const std::uint64_t back = static_cast<std::uint32_t>(ring_detail::tag_of(job) - tag);
            if (back == 0 || back > job) return std::nullopt;  // this job or a later one is written
            const std::uint64_t anchored = job - back;
            Carry value{};
            if ((base == NO_JOB || anchored > base) && cell.read(tag, value)) {
                base = anchored;
                carry = value;
            }
        }
        const std::uint64_t oldest_usable = base == NO_JOB ? 0 : base + 1;
        for (std::uint64_t before = job; before-- > oldest_usable;) {
            Carry value{};
            if (memo_of(before).read(ring_detail::tag_of(before), value)) {
                base = before;
                carry = value;
                break;
            }
        }
        for (std::uint64_t next = base == NO_JOB ? 0 : base + 1; next < job; ++next) {
            recomputed_.fetch_add(1, std::memory_order_relaxed);
            carry = work_.prepare(next, carry, scratch, nullptr);
            hand_on(next, carry);
        }
        return carry;
    }

    void hand_on(std::uint64_t job, const Carry& after) {
        ring_detail::TaggedCell<Carry>& cell = memo_of(job);
        // A late computation leaves a cell alone that a newer job uses.
        const std::uint32_t held = cell.first_tag();
        if (held != 0 && static_cast<std::int32_t>(held - ring_detail::tag_of(job)) > 0) return;
        cell.write(ring_detail::tag_of(job), after);
    }

    // Computes `job` on the thread's own result and, if no other computation
    // of it finished first, puts that result in the job's slot.
    void compute(std::uint64_t job, unsigned thread) {
        Slot& slot = slot_of(job);
        Result& result = *spares_[thread].result;
        Scratch& scratch = scratch_[thread];
        auto taken = [&slot, job] { return slot.winner.load(std::memory_order_relaxed) >= job + 1; };
        Carry after{};
        std::exception_ptr error;
        try {
            const std::optional<Carry> before = carry_before(job, scratch);
            if (!before) return;
            after = work_.prepare(job, *before, scratch, &result);
            hand_on(job, after);
            work_.complete(scratch, result, taken);
        } catch (...) {
            error = std::current_exception();
        }
        std::uint64_t winner = slot.winner.load(std::memory_order_acquire);
        if (winner >= job + 1 ||
            !slot.winner.compare_exchange_strong(winner, job + 1, std::memory_order_acq_rel))
            return;
        std::swap(slot.result, spares_[thread].result);
        slot.after = after;
        slot.error = error;
        slot.last = error != nullptr || work_.ends_run(after);
        slot.writes_left.store(static_cast<int>(streams_.size()), std::memory_order_relaxed);
        if (slot.last) lower_last_job(job);
        // Sequentially consistent with a writer's last look in write_ready:
        // either that look sees this job done, or this thread finds the
        // stream free and writes it.
        slot.done.store(ring_detail::tag_of(job), std::memory_order_seq_cst);
        write_ready();
    }

    void write_ready() {
        for (std::size_t stream = 0; stream < streams_.size(); ++stream)
            write_ready(stream);
    }

    // Writes to the stream, unless another thread is writing it, every job
    // that is done and next in order, up to the last.
    void write_ready(std::size_t index) {
        Stream& stream = streams_[index];
        while (!stream.taken.exchange(true, std::memory_order_seq_cst)) {
            std::uint64_t job = stream.next.load(std::memory_order_relaxed);
            while (job <= last_job()) {
                Slot& slot = slot_of(job);
                if (!is_done(slot, job)) break;
                if (slot.error) {
                    // Every stream meets the same first failure; one keeps it.
                    if (index == 0) error_ = slot.error;
                } else {
                    work_.write(index, *slot.result);
                }
                if (index == 0) anchor_[job % anchor_.size()].write(ring_detail::tag_of(job), slot.after);
                // The stream's next job before `written`, which wakes those
                // who wait for the oldest job to be written.
                stream.next.store(job + 1, std::memory_order_seq_cst);
                if (slot.writes_left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                    slot.written.store(ring_detail::tag_of(job), std::memory_order_seq_cst);
                    wake(slot);
                }
                ++job;
            }
            stream.taken.store(false, std::memory_order_seq_cst);
            // A job done after the look above, whose thread found the stream
            // taken, is written here.
            if (job > last_job() || !is_done(slot_of(job), job)) return;
        }
    }

    Work& work_;
    const std::size_t threads_;
    std::vector<Slot> slots_;
    std::vector<ring_detail::TaggedCell<Carry>> memo_;      // the carry after each job in flight
    std::array<ring_detail::TaggedCell<Carry>, 2> anchor_;  // after the last two jobs of stream 0
    std::vector<Result> results_;
    std::vector<Spare> spares_;
    std::vector<Scratch> scratch_;
    std::vector<Stream> streams_;
    alignas(64) std::atomic<std::uint64_t> next_job_{0};
    alignas(64) std::atomic<std::uint64_t> last_job_{NO_JOB};
    alignas(64) std::atomic<std::uint64_t> repeated_{0};
    std::atomic<std::uint64_t> recomputed_{0};
    std::exception_ptr error_;  // written by the writer of stream 0 only
};

}  // namespace varnoke::dialogue
