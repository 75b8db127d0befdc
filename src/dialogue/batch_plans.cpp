// Why groups: a job of one plan costs a wake-up of a thread for a few
// microseconds of work, which makes the threads slower than one; groups of
// PLANS_PER_JOB plans make the hand-over cost small beside the numerics. The
// window bounds the plans in flight, and so the memory, whatever the length
// of the batch file: two jobs per worker keep the workers busy while the
// oldest job is awaited, and make the window (960 plans on 15 threads) full
// from the first thousand plans on, so that memory does not grow with the
// batch file beyond that.
#include "dialogue/batch_plans.hpp"

#include <stdio_ext.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dialogue/ordered_pipeline.hpp"
#include "dialogue/plan_dialogue.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/text_buffer.hpp"

namespace varnoke {

namespace {

constexpr std::size_t PLANS_PER_JOB = 32;
constexpr std::size_t JOBS_PER_THREAD = 2;
// A plan's text is some 650 characters on the console and 370 in the report.
constexpr std::size_t CONSOLE_TEXT_PER_PLAN = 768;
constexpr std::size_t REPORT_TEXT_PER_PLAN = 512;
// Jobs waiting for a stream's writer before it is woken: a wake-up is a
// system call of the program's thread, on which the whole run waits.
constexpr std::size_t WRITER_BACKLOG = 4;

// A group of answered plans and, once a worker has done it, their texts.
struct PlanJob {
    std::vector<AnsweredPlan> plans;
    PlanTexts texts;
    int writes_left = 0;  // streams that have still to write the texts
};

void write_job(PlanJob& job) {
    for (const AnsweredPlan& answered : job.plans)
        write_answered_plan(job.texts, answered);
}

// The texts of done jobs, written to the console and to the report, each by
// a thread of its own, in the order handed on, straight from the jobs'
// buffers: the program's thread, which reads the answers for every worker,
// neither copies the texts nor waits for the kernel. A job goes back to be
// filled again when both streams have written it; at most `job_limit` jobs
// exist, so a slow destination makes the reading wait.
class JobWriters {
public:
    JobWriters(RunState& state, std::size_t job_limit) : job_limit_(job_limit) {
        streams_[0].sink = &state.console.sink;
        streams_[0].console = true;
        stream_count_ = 1;
        if (OutputSink* report = state.report.sink()) {
            streams_[1].sink = report;
            streams_[1].console = false;
            stream_count_ = 2;
        }
        for (std::size_t i = 0; i < stream_count_; ++i)
            streams_[i].thread = std::thread([this, i] { run(streams_[i]); });
    }
    ~JobWriters() { stop(); }
    JobWriters(const JobWriters&) = delete;
    JobWriters& operator=(const JobWriters&) = delete;

    // An empty job to fill.
    PlanJob* take() {
        std::unique_lock lock(mutex_);
        if (spare_.empty() && jobs_.size() == job_limit_) {
            wake_all_writers();
            spare_ready_.wait(lock, [this] { return !spare_.empty(); });
        }
        if (!spare_.empty()) {
            PlanJob* job = spare_.back();
            spare_.pop_back();
            return job;
        }
        // Room for the usual plan's text, so that the workers seldom allocate.
        auto job = std::make_unique<PlanJob>();
        job->plans.reserve(PLANS_PER_JOB);
        job->texts.console = TextBuffer(PLANS_PER_JOB * CONSOLE_TEXT_PER_PLAN);
        job->texts.report = TextBuffer(PLANS_PER_JOB * REPORT_TEXT_PER_PLAN);
        jobs_.push_back(std::move(job));
        return jobs_.back().get();
    }

    // Hands a done job on, to be written after the ones before it.
    void write(PlanJob* job) {
        const std::lock_guard lock(mutex_);
        job->writes_left = static_cast<int>(stream_count_);
        for (std::size_t i = 0; i < stream_count_; ++i) {
            Stream& stream = streams_[i];
            stream.queue.push_back(job);
            if (stream.queue.size() >= WRITER_BACKLOG) stream.work.notify_one();
        }
    }

    // Waits until every job handed on is written, and ends the threads.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            wake_all_writers();
        }
        for (std::size_t i = 0; i < stream_count_; ++i)
            streams_[i].thread.join();
    }

private:
    struct Stream {
        OutputSink* sink = nullptr;
        bool console = true;  // which of a job's texts it writes
        std::deque<PlanJob*> queue;
        std::condition_variable work;
        std::thread thread;
    };

    void wake_all_writers() {
        for (std::size_t i = 0; i < stream_count_; ++i)
            streams_[i].work.notify_one();
    }

    void run(Stream& stream) {
        std::unique_lock lock(mutex_);
        for (;;) {
            stream.work.wait(lock, [&] { return !stream.queue.empty() || stopping_; });
            if (stream.queue.empty()) return;
            PlanJob* job = stream.queue.front();
            stream.queue.pop_front();
            lock.unlock();
            stream.sink->write_through((stream.console ? job->texts.console : job->texts.report).text());
            lock.lock();
            if (--job->writes_left == 0) {
                job->plans.clear();
                job->texts.clear();
                spare_.push_back(job);
                spare_ready_.notify_one();
            }
        }
    }

    const std::size_t job_limit_;
    std::mutex mutex_;
    std::condition_variable spare_ready_;  // the program's thread waits here for a job
    std::array<Stream, 2> streams_;
    std::size_t stream_count_ = 0;
    std::vector<std::unique_ptr<PlanJob>> jobs_;  // every job, for their lifetime
    std::vector<PlanJob*> spare_;
    bool stopping_ = false;
};

}  // namespace

bool run_batch_plans(RunState& state, PlanAtYield& current, unsigned threads) {
    // Only this thread reads the batch input file: its reads need no lock,
    // which the C library takes on every call once threads exist.
    __fsetlocking(state.answers.stream(), FSETLOCKING_BYCALLER);
    const std::size_t window = JOBS_PER_THREAD * threads;
    JobWriters writers(state, window + 2 * WRITER_BACKLOG + 2);
    OrderedPipeline<PlanJob*, PlanJob*> pipeline(
        threads, window,
        [](PlanJob*& job) {
            write_job(*job);
            return job;
        },
        [&writers](PlanJob*& done) {
            writers.write(done);
            return true;
        });

    PlanJob* job = writers.take();
    auto hand_on = [&] {
        if (job->plans.empty()) return;
        pipeline.submit(job);
        job = writers.take();
    };
    for (;;) {
        AnsweredPlan answered{current, current, false};
        const int count = read_plan_answers(state.answers, answered.plan, answered.yield_fraction_warning);
        current = answered.plan;
        if (count < 3) {
            // The plans before it go out first; the unfinished one, which has
            // no evaluation, is written here.
            hand_on();
            pipeline.finish();
            writers.stop();
            PlanTexts texts;
            write_unfinished_plan(texts, answered.shown, answered.plan, count);
            emit(state, texts);
            return false;
        }
        job->plans.push_back(answered);
        if (job->plans.size() == PLANS_PER_JOB) hand_on();
        if (!more_plans_wanted(state.answers)) {
            hand_on();
            pipeline.finish();
            return true;
        }
    }
}

}  // namespace varnoke
