// The work of a batch run, and who does it:
//   the program's thread cuts the batch file into answer lines and puts the
//   lines of PLANS_PER_JOB plans at a time into a job, nothing more: every
//   worker waits on it, so it must not convert a number;
//   a worker takes the next job, converts its answers, takes the plan before
//   the job from the job before it (each plan's answers are the next one's
//   defaults), passes its own last plan on to the next job, and evaluates
//   and formats its plans; then it writes, to each stream (console, report)
//   that no other worker is writing, the texts of the jobs that are done
//   and next in the order of the jobs.
// There is no writer thread: a thread that waits to be woken costs the one
// that wakes it a system call and itself a wake-up, and a busy machine may
// let it wait for its processor long after; a worker that has just finished
// a job is running anyway. With one processor for the program's thread and
// one worker for each of the others, nothing the run waits for has to wait
// for a processor.
// The jobs live in a ring of slots that is never reallocated, so memory
// does not grow with the batch file; each slot says with sequence numbers
// which job it holds and how far that job has come. A thread waits only for
// the one slot it needs, on the slot's own counter, and a thread that
// advances a counter wakes nobody (no system call) unless someone waits.
// The ring holds JOBS_PER_THREAD jobs a worker: 896 plans on 15 processors,
// so that the ring is in use whole from the first thousand plans on.
#include "dialogue/batch_plans.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "dialogue/plan_dialogue.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/text_buffer.hpp"

namespace varnoke::dialogue {

namespace {

constexpr std::size_t PLANS_PER_JOB = 16;
constexpr std::size_t JOBS_PER_THREAD = 4;
// A plan's text is some 650 characters on the console and 370 in the report;
// its four answer lines are usually short.
constexpr std::size_t CONSOLE_TEXT_PER_PLAN = 768;
constexpr std::size_t REPORT_TEXT_PER_PLAN = 512;
constexpr std::size_t ANSWER_TEXT_PER_PLAN = 64;
constexpr std::size_t ANSWERS_PER_PLAN = 3;  // the reply is read by the program's thread
// Slots that the program's thread waits to be free at once when the ring is
// full (a quarter of a small ring).
constexpr std::size_t REFILL_AFTER = 4;

// Job numbers count from 0. A slot's counters hold a job's number + 1, cut
// to 32 bits: the size that the kernel's futex waits on directly, and far
// more than the jobs in the ring at once, which is all that comparisons of
// counters need.
using Sequence = std::uint64_t;
using Counter = std::atomic<std::uint32_t>;

// Whether a counter that holds `seen` has reached `target`.
bool reached(std::uint32_t seen, Sequence target) {
    return static_cast<std::int32_t>(seen - static_cast<std::uint32_t>(target)) >= 0;
}

// Waits until the counter has reached `target`.
void wait_for(const Counter& counter, Sequence target) {
    std::uint32_t seen = counter.load(std::memory_order_acquire);
    while (!reached(seen, target)) {
        counter.wait(seen, std::memory_order_acquire);
        seen = counter.load(std::memory_order_acquire);
    }
}

void advance(Counter& counter, Sequence value) {
    counter.store(static_cast<std::uint32_t>(value), std::memory_order_release);
    counter.notify_all();
}

// The answer lines of some plans and, once a worker has done it, their texts.
struct PlanJob {
    bool last = false;                         // no plans: it stops the worker that takes it, and the writing
    std::string answers;                       // the answer lines, each ended by a NUL as a C string
    std::vector<std::uint32_t> answer_starts;  // ANSWERS_PER_PLAN a plan
    std::array<AnsweredPlan, PLANS_PER_JOB> plans;
    PlanTexts texts;
    std::exception_ptr error;  // what stopped the worker on this job

    std::size_t plan_count() const { return answer_starts.size() / ANSWERS_PER_PLAN; }
    void add_answer(std::string_view line) {
        answer_starts.push_back(static_cast<std::uint32_t>(answers.size()));
        answers.append(line);
        answers.push_back('\0');
    }
    const char* answer(std::size_t plan, std::size_t question) const {
        return answers.data() + answer_starts[plan * ANSWERS_PER_PLAN + question];
    }
};

struct alignas(64) Slot {
    PlanJob job;
    // Each counter holds the number + 1 of the last job that reached its step.
    Counter filled{0};   // the program's thread put the job's lines here
    Counter done{0};     // its texts are ready
    Counter written{0};  // every stream wrote them: the slot is free
    std::atomic<int> writes_left{0};
};

// A job's last plan, for the job after it, in a ring of its own: a job may
// pass it on before the job before it is done, and so long before its slot
// is free. Twice the slots: job k + 2W (W slots) cannot start before job
// k + W is written, and so job k + 1, which needs job k's link, is done.
struct alignas(64) ChainLink {
    Counter resolved{0};  // the job's number + 1 once `after` holds its last plan
    fixed_effort::PlanAtYield after{};
};

// A stream that the jobs' texts go to, written by one worker at a time.
struct alignas(64) Stream {
    OutputSink* sink = nullptr;
    bool console = true;             // which of a job's texts it takes
    std::atomic<bool> taken{false};  // a worker is writing it
    std::atomic<Sequence> next{0};   // the job to write next
};

class BatchRing {
public:
    BatchRing(RunState& state, const fixed_effort::PlanAtYield& first_defaults, unsigned workers)
        : first_defaults_(first_defaults),
          worker_count_(workers),
          slots_(JOBS_PER_THREAD * workers),
          chain_(2 * slots_.size()),
          refill_after_(std::clamp<std::size_t>(slots_.size() / 4, 1, REFILL_AFTER)) {
        for (Slot& slot : slots_) {
            slot.job.answers.reserve(PLANS_PER_JOB * ANSWER_TEXT_PER_PLAN);
            slot.job.answer_starts.reserve(PLANS_PER_JOB * ANSWERS_PER_PLAN);
            slot.job.texts.console = TextBuffer(PLANS_PER_JOB * CONSOLE_TEXT_PER_PLAN);
            slot.job.texts.report = TextBuffer(PLANS_PER_JOB * REPORT_TEXT_PER_PLAN);
        }
        streams_[0].sink = &state.console.sink;
        stream_count_ = 1;
        if (OutputSink* report = state.report.sink()) {
            streams_[1].sink = report;
            streams_[1].console = false;
            stream_count_ = 2;
        }
        for (unsigned i = 0; i < worker_count_; ++i)
            threads_.emplace_back([this] { work(); });
    }
    // Ends the threads when the program's thread stops early (an exception).
    ~BatchRing() {
        try {
            finish();
        } catch (...) {  // the exception that ends the run is already on its way
        }
    }
    BatchRing(const BatchRing&) = delete;
    BatchRing& operator=(const BatchRing&) = delete;

    // The job to fill next, empty, once its slot is free.
    PlanJob& next_job() {
        Slot& slot = slot_of(filled_);
        if (filled_ >= slots_.size() && !is_free(slot)) {
            // Once the ring is full, wait for a few slots at once: each wait
            // costs the writer who ends it a system call.
            wait_for(slot_of(filled_ + refill_after_ - 1).written, filled_ + refill_after_ - slots_.size());
            wait_for(slot.written, filled_ - slots_.size() + 1);
        }
        PlanJob& job = slot.job;
        job.answers.clear();
        job.answer_starts.clear();
        job.texts.clear();
        job.error = nullptr;
        return job;
    }
    // Hands on the job that next_job gave.
    void hand_on() {
        Slot& slot = slot_of(filled_);
        slot.writes_left.store(static_cast<int>(stream_count_), std::memory_order_relaxed);
        advance(slot.filled, ++filled_);
    }
    // True once a worker failed: the jobs after it are not written.
    bool failed() const { return failed_.load(std::memory_order_relaxed); }

    // Writes every job handed on, ends the threads and returns the last plan
    // of the last job (the defaults of the first if there was none); throws
    // what stopped a worker.
    fixed_effort::PlanAtYield finish() {
        if (!threads_.empty()) {
            const Sequence jobs = filled_;
            // One last job for each worker: a worker that takes one stops,
            // and the writing stops at the first.
            for (unsigned i = 0; i < worker_count_; ++i) {
                next_job().last = true;
                hand_on();
            }
            for (std::thread& thread : threads_)
                thread.join();
            threads_.clear();
            // Every job is done and, by the workers' last looks, written.
            for (std::size_t i = 0; i < stream_count_; ++i)
                write_ready(streams_[i]);
            if (jobs > 0) last_plan_ = link_of(jobs - 1).after;
        }
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return last_plan_;
    }

private:
    Slot& slot_of(Sequence job) { return slots_[job % slots_.size()]; }
    ChainLink& link_of(Sequence job) { return chain_[job % chain_.size()]; }
    bool is_free(const Slot& slot) const {
        return reached(slot.written.load(std::memory_order_acquire), filled_ - slots_.size() + 1);
    }

    void work() {
        for (;;) {
            const Sequence number = next_to_take_.fetch_add(1, std::memory_order_relaxed);
            Slot& slot = slot_of(number);
            wait_for(slot.filled, number + 1);
            if (slot.job.last) return;
            do_job(number, slot);
            // Sequentially consistent with the writer's own last look in
            // write_ready: either that look sees this job done, or this
            // worker finds the stream free and writes it.
            slot.done.store(static_cast<std::uint32_t>(number + 1), std::memory_order_seq_cst);
            for (std::size_t i = 0; i < stream_count_; ++i)
                write_ready(streams_[i]);
        }
    }

    // A plan whose three answers are all numbers does not depend on the
    // plans before it: its levels can be computed, and when it is the job's
    // last, passed on to the next job, before the job before it has said
    // what its last plan was. The texts wait for that: the first plan's
    // questions show it as their defaults.
    void do_job(Sequence number, Slot& slot) {
        PlanJob& job = slot.job;
        const std::size_t count = job.plan_count();
        std::array<ConvertedAnswers, PLANS_PER_JOB> converted;
        std::array<bool, PLANS_PER_JOB> on_its_own{};
        std::array<fixed_effort::PlanAtYield, PLANS_PER_JOB>
            computed_for{};  // any defaults will do for these
        for (std::size_t i = 0; i < count; ++i) {
            const char* const lines[3] = {job.answer(i, 0), job.answer(i, 1), job.answer(i, 2)};
            converted[i] = convert_plan_answers(lines, 3);
            on_its_own[i] = converted[i].n && converted[i].ac && converted[i].yield_fraction;
            if (!on_its_own[i]) continue;
            computed_for[i] = first_defaults_;
            take_plan_answers(computed_for[i], converted[i], 3);
        }
        const bool passed_on_early = count > 0 && on_its_own[count - 1];
        if (passed_on_early) pass_on(number, computed_for[count - 1]);

        std::array<LevelResults, PLANS_PER_JOB> levels;
        for (std::size_t i = 0; i < count; ++i)
            if (on_its_own[i]) levels[i] = level_results(computed_for[i]);

        fixed_effort::PlanAtYield plan = first_defaults_;
        if (number > 0) {
            const ChainLink& before = link_of(number - 1);
            wait_for(before.resolved, number);
            plan = before.after;
        }
        for (std::size_t i = 0; i < count; ++i) {
            AnsweredPlan answered{plan, plan, false};
            answered.yield_fraction_warning = take_plan_answers(answered.plan, converted[i], 3);
            plan = answered.plan;
            job.plans[i] = answered;
        }
        if (!passed_on_early) pass_on(number, plan);
        try {
            for (std::size_t i = 0; i < count; ++i) {
                const AnsweredPlan& answered = job.plans[i];
                if (!on_its_own[i] || !(computed_for[i] == answered.plan))
                    levels[i] = level_results(answered.plan);
                write_answered_plan(job.texts, answered, levels[i]);
            }
        } catch (...) {
            job.error = std::current_exception();
        }
    }

    void pass_on(Sequence number, const fixed_effort::PlanAtYield& last) {
        ChainLink& link = link_of(number);
        link.after = last;
        advance(link.resolved, number + 1);
    }

    bool is_done(const Slot& slot, Sequence number) const {
        return reached(slot.done.load(std::memory_order_seq_cst), number + 1);
    }

    // Writes to the stream, unless another worker is writing it, every job
    // that is done and next in order.
    void write_ready(Stream& stream) {
        while (!stream.taken.exchange(true, std::memory_order_seq_cst)) {
            Sequence number = stream.next.load(std::memory_order_relaxed);
            for (;; ++number) {
                Slot& slot = slot_of(number);
                if (!is_done(slot, number)) break;
                PlanJob& job = slot.job;
                if (job.error) note_failure(job);
                if (!failed())
                    stream.sink->write(stream.console ? job.texts.console.text() : job.texts.report.text());
                if (slot.writes_left.fetch_sub(1, std::memory_order_acq_rel) == 1)
                    advance(slot.written, number + 1);
            }
            stream.next.store(number, std::memory_order_relaxed);
            stream.taken.store(false, std::memory_order_seq_cst);
            // A job done after the look above, whose worker found the stream
            // taken, is written here.
            if (!is_done(slot_of(number), number)) return;
        }
    }

    // The first failed job in the order of the jobs: every stream meets it
    // first, and its error is kept once.
    void note_failure(PlanJob& job) {
        const std::lock_guard lock(error_mutex_);
        if (!error_) error_ = job.error;
        failed_.store(true, std::memory_order_relaxed);
    }

    const fixed_effort::PlanAtYield first_defaults_;
    const unsigned worker_count_;
    std::vector<Slot> slots_;
    std::vector<ChainLink> chain_;
    const std::size_t refill_after_;
    std::array<Stream, 2> streams_;
    std::size_t stream_count_ = 0;
    Sequence filled_ = 0;  // the program's thread's own count of jobs handed on
    alignas(64) std::atomic<Sequence> next_to_take_{0};
    std::atomic<bool> failed_{false};
    std::mutex error_mutex_;
    std::exception_ptr error_;
    fixed_effort::PlanAtYield last_plan_ = first_defaults_;
    std::vector<std::thread> threads_;  // last: started when everything else is ready
};

}  // namespace

bool run_batch_plans(RunState& state, BatchLines& lines, fixed_effort::PlanAtYield& current,
                     unsigned threads) {
    BatchRing ring(state, current, threads > 1 ? threads - 1 : 1);
    std::string_view line;
    // A plan whose answers ended after `answered` questions; its lines are
    // kept here, out of the jobs.
    std::string unfinished[ANSWERS_PER_PLAN];
    int answered = ANSWERS_PER_PLAN;
    bool more = true;
    while (more && !ring.failed()) {
        PlanJob& job = ring.next_job();
        while (more && job.plan_count() < PLANS_PER_JOB) {
            const std::size_t first_answer = job.answer_starts.size();
            for (answered = 0; answered < static_cast<int>(ANSWERS_PER_PLAN) && lines.next(line); ++answered)
                job.add_answer(line);
            if (answered < static_cast<int>(ANSWERS_PER_PLAN)) {
                for (int i = 0; i < answered; ++i)
                    unfinished[i] =
                        job.answers.data() + job.answer_starts[first_answer + static_cast<std::size_t>(i)];
                if (answered > 0) job.answers.resize(job.answer_starts[first_answer]);
                job.answer_starts.resize(first_answer);
                more = false;
                break;
            }
            // The reply: only "n" or "N" declines; an empty answer goes on.
            more = lines.next(line) && (is_empty_answer(line.data()) || (line[0] != 'n' && line[0] != 'N'));
        }
        if (job.plan_count() > 0) ring.hand_on();
    }
    current = ring.finish();
    if (answered == static_cast<int>(ANSWERS_PER_PLAN)) return true;
    // The plans before it are out; the unfinished one, which has no
    // evaluation, is written now.
    const char* const texts_of[3] = {unfinished[0].c_str(), unfinished[1].c_str(), unfinished[2].c_str()};
    const fixed_effort::PlanAtYield shown = current;
    take_plan_answers(current, convert_plan_answers(texts_of, answered), answered);
    PlanTexts texts;
    write_unfinished_plan(texts, shown, current, answered);
    emit(state, texts);
    return false;
}

}  // namespace varnoke::dialogue
