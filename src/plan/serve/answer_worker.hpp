// The process that computes one answer of the API (bounded_answer.hpp starts
// it): `varnoke-plan serve answer-worker`, a command the help does not list. It
// asks to be killed when the server dies, reads its job (answer_job.hpp) from
// standard input, leaves at once when its parent is no longer the server that
// wrote the job, bounds its own memory and CPU time, computes, and writes
// "<status>\n<JSON text>" on standard output.
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// Exits with one of the statuses of answer_job.hpp.
int run_answer_worker(const std::vector<ApiEndpoint>& endpoints, int in, int out);

}  // namespace varnoke::plan
