// The main() of a test program that starts servers in process: the servers
// start each answer as `/proc/self/exe serve answer-worker`, that is, as this
// same program, which then computes the answer with the test's endpoints as
// varnoke-plan does with its own.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "plan/serve/answer_job.hpp"
#include "plan/serve/answer_worker.hpp"

namespace varnoke::plan::testing {

template <class Endpoints>
int test_main(int argc, char** argv, Endpoints endpoints) {
    if (argc == 3 && std::string_view(argv[1]) == "serve" &&
        std::string_view(argv[2]) == ANSWER_WORKER_COMMAND)
        return run_answer_worker(endpoints(), 0, 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace varnoke::plan::testing
