// The process that computes an answer, started as the server starts it
// (this test program is its own worker: worker_main.hpp): the job in, the
// answer out; its own bounds of CPU time and memory; no answer when its
// server has gone; and, started by answer_within from a thread that blocks
// and ignores signals, the default signal mask and dispositions.
#include "plan/serve/answer_worker.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "plan/serve/answer_job.hpp"
#include "plan/serve/bounded_answer.hpp"
#include "program_run.hpp"
#include "raw_client.hpp"
#include "serve_process.hpp"

namespace varnoke::plan {
namespace {

struct WorkerRun {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
    std::string out;
    std::chrono::milliseconds took{0};
};

// Runs `/proc/self/exe serve answer-worker` with `job` on its standard input.
WorkerRun run_worker(const std::string& job) {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    char program[] = "/proc/self/exe";
    char serve[] = "serve";
    char command[] = "answer-worker";
    char* argv[] = {program, serve, command, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    close(out_pipe[1]);
    WorkerRun run;
    if (spawned == 0) {
        [[maybe_unused]] const ssize_t wrote = write(in_pipe[1], job.data(), job.size());
        close(in_pipe[1]);
        // A worker that does not end by itself is ended here, after a time
        // no bound of its own should reach: its test fails, it does not hang.
        const auto deadline = start + std::chrono::seconds(30 * testing::SLOWDOWN);
        for (;;) {
            pollfd ready{out_pipe[0], POLLIN, 0};
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                break;
            }
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
            if (got <= 0) break;
            run.out.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exited = WIFEXITED(status);
        run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    } else {
        close(in_pipe[1]);
    }
    close(out_pipe[0]);
    run.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return run;
}

WorkerTerms terms(std::size_t memory_mib = 256, int cpu_seconds = 10) {
    return WorkerTerms{getpid(), memory_mib << 20, cpu_seconds};
}

TEST(AnswerWorker, AnswersItsJob) {
    const WorkerRun run =
        run_worker(job_text(AnswerJob{"echo", {{"word", "a\nb"}, {"word", "%zz"}, {"n", "3"}}}, terms()));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, WORKER_ANSWERED);
    EXPECT_EQ(run.out, "200\n{\"n\":\"3\",\"words\":[\"a\\nb\",\"%zz\"]}");
    const WorkerRun refused = run_worker(job_text(AnswerJob{"echo", {{"n", "x"}}}, terms()));
    EXPECT_EQ(refused.status, WORKER_ANSWERED);
    EXPECT_EQ(refused.out.rfind("400\n{\"error\":", 0), 0u) << refused.out;
}

TEST(AnswerWorker, RefusesWhatIsNotAJob) {
    const std::string whole = job_text(AnswerJob{"echo", {}}, terms());
    for (const std::string& text : {std::string(), std::string("hello"), whole.substr(0, whole.size() - 1),
                                    whole + "x", job_text(AnswerJob{"nosuch", {}}, terms())}) {
        const WorkerRun run = run_worker(text);
        EXPECT_TRUE(run.exited) << text;
        EXPECT_EQ(run.status, WORKER_FAILED) << text;
        EXPECT_EQ(run.out, "") << text;
    }
}

// A job written by a server that is not the worker's parent: the server
// that wrote it died before the worker could ask to die with it.
TEST(AnswerWorker, LeavesWhenItsServerHasGone) {
    WorkerTerms orphaned = terms();
    orphaned.parent = 1;
    const WorkerRun run = run_worker(job_text(AnswerJob{"echo", {}}, orphaned));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, WORKER_ORPHANED);
    EXPECT_EQ(run.out, "");
}

TEST(AnswerWorker, StopsAtItsCpuLimit) {
    const WorkerRun run = run_worker(job_text(AnswerJob{"spin", {}}, terms(256, 1)));
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.status, SIGXCPU);
    EXPECT_LT(run.took, std::chrono::seconds(10 * testing::SLOWDOWN));
}

TEST(AnswerWorker, SaysWhenItNeedsMoreMemoryThanItsLimit) {
    if (testing::UNDER_SANITIZER) GTEST_SKIP() << "a sanitizer's allocator does not fail an allocation";
    const WorkerRun run = run_worker(job_text(AnswerJob{"hog", {{"mib", "512"}}}, terms(64)));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, WORKER_OUT_OF_MEMORY);
    EXPECT_EQ(run.out, "");
    const WorkerRun within = run_worker(job_text(AnswerJob{"hog", {{"mib", "32"}}}, terms(64)));
    EXPECT_EQ(within.status, WORKER_ANSWERED);
    EXPECT_EQ(within.out, "200\n{\"blocks\":2}");
}

// The server's threads block SIGTERM and SIGINT and the process ignores
// SIGPIPE; a worker started from such a thread still dies of a signal that
// its starter blocks or ignores, and answer_within reports it at once as a
// failure, long before its time.
TEST(AnswerWorker, StartsWithTheDefaultSignalMaskAndDispositions) {
    struct Case {
        int signal_number;
        bool blocked;  // else ignored
    };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGUSR1, false}}) {
        std::future<BoundedAnswer> answer = std::async(std::launch::async, [c] {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, c.signal_number);
            if (c.blocked) pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
            if (!c.blocked) signal(c.signal_number, SIG_IGN);
            return answer_within({"/proc/self/exe", "serve", ANSWER_WORKER_COMMAND}, AnswerJob{"spin", {}},
                                 AnswerLimits{std::chrono::seconds(60), std::size_t{256} << 20}, -1);
        });
        const std::vector<pid_t> workers = testing::wait_for_children(getpid(), std::chrono::seconds(10));
        ASSERT_EQ(workers.size(), 1u);
        const auto start = std::chrono::steady_clock::now();
        kill(workers[0], c.signal_number);
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(5 * testing::SLOWDOWN)), std::future_status::ready)
            << strsignal(c.signal_number);
        EXPECT_EQ(answer.get().end, AnswerEnd::failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5 * testing::SLOWDOWN));
        signal(c.signal_number, SIG_DFL);
    }
}

TEST(AnswerWorker, IsCancelledWhenTheServerStops) {
    int cancel[2];
    ASSERT_EQ(pipe(cancel), 0);
    std::future<BoundedAnswer> answer = std::async(std::launch::async, [&] {
        return answer_within({"/proc/self/exe", "serve", ANSWER_WORKER_COMMAND}, AnswerJob{"spin", {}},
                             AnswerLimits{std::chrono::seconds(60), std::size_t{256} << 20}, cancel[0]);
    });
    const std::vector<pid_t> workers = testing::wait_for_children(getpid(), std::chrono::seconds(10));
    ASSERT_EQ(workers.size(), 1u);
    ASSERT_EQ(write(cancel[1], "x", 1), 1);
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(testing::SLOWDOWN)), std::future_status::ready);
    EXPECT_EQ(answer.get().end, AnswerEnd::cancelled);
    EXPECT_TRUE(testing::has_ended(workers[0]));
    close(cancel[0]);
    close(cancel[1]);
}

}  // namespace
}  // namespace varnoke::plan
