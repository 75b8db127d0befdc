// What one run of the dialogue owns from start-up to its end: the console,
// the source of the answers, the report and the threads of a batch run. The
// plan being asked for belongs to the plan dialogue alone.
#pragma once

#include <memory>

#include "dialogue/answer_reading.hpp"
#include "dialogue/console.hpp"
#include "dialogue/report.hpp"
#include "dialogue/worker_threads.hpp"

namespace varnoke::dialogue {

struct RunState {
    RunState(std::FILE* console_in, std::FILE* console_out) : console(console_in, console_out) {}

    Console console;
    AnswerSource answers{console};
    Report report;
    // Started before the report is opened (start_batch_threads); none
    // without a batch input file that is a regular file.
    std::unique_ptr<WorkerThreads> batch_threads;
};

}  // namespace varnoke::dialogue
