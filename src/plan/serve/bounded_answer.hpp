// An answer computed in a process of its own, within bounds of time and
// memory. The numerics have no bound of their own on some requests (a design
// search for points close together, a plan of a million units in a lot of a
// billion), and a thread cannot be stopped halfway; a process can.
//
// The process is a fresh program, not a fork of the server: the server has
// threads, and after fork() in a threaded process only async-signal-safe
// calls are allowed (a lock another thread held at the fork stays held in the
// child), while an answer allocates and runs Boost and JSON code. So the
// server starts the worker command (by default the program itself, through
// /proc/self/exe, with the hidden command serve answer-worker:
// answer_worker.hpp)
// with posix_spawn, with the default signal mask and dispositions and no
// descriptor but its three standard ones; writes the job on its standard
// input and reads the answer from its standard output. Past the time limit
// the process is killed; it bounds its own CPU time and memory and dies with
// the server.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "plan/serve/answer_job.hpp"

namespace varnoke::plan {

struct AnswerLimits {
    std::chrono::milliseconds time{10000};              // wall-clock time; the CPU limit is one second more
    std::size_t memory_bytes = std::size_t{256} << 20;  // beyond the worker's own at its start
};

enum class AnswerEnd {
    answered,   // status and json hold the endpoint's answer
    too_long,   // past the time limit (or its CPU limit): killed
    too_large,  // would need more memory than the limit
    failed,     // could not start, crashed, answered nonsense
    cancelled,  // the cancel descriptor became readable: killed
};

struct BoundedAnswer {
    AnswerEnd end = AnswerEnd::failed;
    int status = 500;
    std::string json;
};

// The CPU seconds the worker is given for a time limit.
int cpu_seconds_for(std::chrono::milliseconds time);

// Computes `job` in a process started as `worker_command` (program and
// arguments). `cancel_descriptor`, when readable, stops the wait (the server
// stops); -1 for none.
BoundedAnswer answer_within(const std::vector<std::string>& worker_command, const AnswerJob& job,
                            const AnswerLimits& limits, int cancel_descriptor);

}  // namespace varnoke::plan
