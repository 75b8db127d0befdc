#include "dialogue/batch_plans.hpp"

#include <memory>
#include <new>

#include "dialogue/batch_lines.hpp"
#include "dialogue/batch_writer.hpp"
#include "dialogue/ordered_ring.hpp"
#include "dialogue/plan_blocks.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/thread_count.hpp"

namespace varnoke::dialogue {

namespace {

// Jobs in flight for each thread: enough that the ring is seldom full while
// every thread runs, and a full ring means a job that waits for a thread
// that the system does not run, which a waiting thread then computes too.
constexpr std::size_t JOBS_PER_THREAD = 4;

}  // namespace

void start_batch_threads(RunState& state) {
    if (state.answers.from_console()) return;
    const unsigned threads = batch_thread_count();
    if (threads < 2 || !BatchLines::of_regular_file(state.answers.stream())) return;
    try {
        state.batch_threads = std::make_unique<WorkerThreads>(threads);
    } catch (const std::bad_alloc&) {  // the plans go one by one
    }
}

std::optional<bool> run_batch_plans(RunState& state, fixed_effort::PlanAtYield& current) {
    if (!state.batch_threads || state.batch_threads->count() < 2) return std::nullopt;
    const std::optional<BatchLines> lines = BatchLines::of_regular_file(state.answers.stream());
    if (!lines) return std::nullopt;
    BatchWriter writer(state.console, state.report);
    PlanBlocks blocks(*lines, current, writer);
    // The ring's memory grows with the threads: where the system made the
    // threads but has no room left for their ring, half as many try again,
    // down to none (the plans one by one).
    std::unique_ptr<OrderedRing<PlanBlocks>> ring;
    while (!ring) {
        try {
            ring = std::make_unique<OrderedRing<PlanBlocks>>(blocks, state.batch_threads->count(),
                                                             JOBS_PER_THREAD);
        } catch (const std::bad_alloc&) {
            const unsigned fewer = state.batch_threads->count() / 2;
            state.batch_threads.reset();
            if (fewer < 2) return std::nullopt;
            state.batch_threads = std::make_unique<WorkerThreads>(fewer);
            if (state.batch_threads->count() < 2) return std::nullopt;
        }
    }
    const PlanBlockCarry after = ring->run(*state.batch_threads);
    current = after.plan;
    if (after.end == PlanBlockCarry::declined || after.answered == 3) return true;
    // The answers ended at one of a plan's questions: the plans before it
    // are out, and it has no evaluation.
    PlanTexts texts;
    write_unfinished_plan(texts, after.shown, after.plan, after.answered);
    writer.write_all(texts);
    return false;
}

}  // namespace varnoke::dialogue
