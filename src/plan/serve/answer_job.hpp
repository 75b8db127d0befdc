// What the server and the process that computes one answer say to each
// other. The server writes the job on the process's standard input: the
// endpoint and the query, and the terms the process sets itself before it
// computes (the server's process id, to check that it still runs; its memory
// and CPU time). Every field is a netstring ("<length>:<bytes>,"), so that a
// value may hold any byte. The process answers "<status>\n<JSON text>" on its
// standard output and exits with one of the statuses below.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// The hidden command of the program that runs a worker (answer_worker.hpp):
// `varnoke-plan serve answer-worker`.
constexpr const char* ANSWER_WORKER_COMMAND = "answer-worker";
// In the environment of every worker: a process that has it starts no worker.
constexpr const char* ANSWER_WORKER_MARK = "VARNOKE_ANSWER_WORKER";

constexpr int WORKER_ANSWERED = 0;
constexpr int WORKER_FAILED = 1;         // no job, no such endpoint, an exception, a write error
constexpr int WORKER_ORPHANED = 5;       // the server had gone by the time the job was read
constexpr int WORKER_OUT_OF_MEMORY = 6;  // the answer needs more than the job's memory

// The JSON text of a document; bytes that are not UTF-8 (a refused value is
// echoed as typed) become replacement characters.
std::string json_text(const nlohmann::json& document);

struct AnswerJob {
    std::string endpoint;
    Query query;
};

struct WorkerTerms {
    pid_t parent = 0;              // the server: the worker exits at once when its parent is another
    std::size_t memory_bytes = 0;  // address space the answer may take beyond the worker's own at its start
    int cpu_seconds = 0;           // killed by SIGXCPU past this, SIGKILL a second later
};

struct JobText {
    AnswerJob job;
    WorkerTerms terms;
};

std::string job_text(const AnswerJob& job, const WorkerTerms& terms);

// Nothing when the text is not a whole job.
std::optional<JobText> read_job_text(std::string_view text);

}  // namespace varnoke::plan
