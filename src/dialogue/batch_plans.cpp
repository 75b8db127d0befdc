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

#include <cstddef>
#include <utility>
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

// A group of answered plans and, once a worker has done it, their texts.
struct PlanJob {
    std::vector<AnsweredPlan> plans;
    PlanTexts texts;
};

void write_job(PlanJob& job) {
    for (const AnsweredPlan& answered : job.plans)
        write_answered_plan(job.texts, answered);
}

// The console and the report are written by threads of their own while the
// batch runs, and by the caller again after it.
class BackgroundWriting {
public:
    explicit BackgroundWriting(RunState& state) : state_(state) {
        state_.console.sink.start_background();
        state_.report.start_background();
    }
    ~BackgroundWriting() {
        state_.console.sink.stop_background();
        state_.report.stop_background();
    }
    BackgroundWriting(const BackgroundWriting&) = delete;
    BackgroundWriting& operator=(const BackgroundWriting&) = delete;

private:
    RunState& state_;
};

}  // namespace

bool run_batch_plans(RunState& state, PlanAtYield& current, unsigned threads) {
    const BackgroundWriting writing(state);
    // Only this thread reads the batch input file: its reads need no lock,
    // which the C library takes on every call once threads exist.
    __fsetlocking(state.answers.stream(), FSETLOCKING_BYCALLER);
    // Jobs come back emptied and are used again, so the buffers are
    // allocated once for the whole run.
    std::vector<PlanJob> spare;
    auto new_job = [&spare] {
        PlanJob job;
        if (!spare.empty()) {
            job = std::move(spare.back());
            spare.pop_back();
            return job;
        }
        // Room for the usual plan's text, so that the workers seldom allocate.
        job.plans.reserve(PLANS_PER_JOB);
        job.texts.console = TextBuffer(PLANS_PER_JOB * CONSOLE_TEXT_PER_PLAN);
        job.texts.report = TextBuffer(PLANS_PER_JOB * REPORT_TEXT_PER_PLAN);
        return job;
    };

    OrderedPipeline<PlanJob, PlanJob> pipeline(
        threads, JOBS_PER_THREAD * threads,
        [](PlanJob& job) {
            write_job(job);
            return std::move(job);
        },
        [&state, &spare](PlanJob& done) {
            emit(state, done.texts);
            done.plans.clear();
            spare.push_back(std::move(done));
            return true;
        });

    PlanJob job = new_job();
    auto hand_on = [&] {
        if (job.plans.empty()) return;
        pipeline.submit(std::move(job));
        job = new_job();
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
            PlanTexts texts;
            write_unfinished_plan(texts, answered.shown, answered.plan, count);
            emit(state, texts);
            return false;
        }
        job.plans.push_back(answered);
        if (job.plans.size() == PLANS_PER_JOB) hand_on();
        if (!more_plans_wanted(state.answers)) {
            hand_on();
            pipeline.finish();
            return true;
        }
    }
}

}  // namespace varnoke
