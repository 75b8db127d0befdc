// varnoke-plan serve as a user runs it: it prints the address to open,
// answers there, and stops cleanly on SIGINT and SIGTERM; bad options and an
// address in use are reported.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "program_run.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::read_all;
using testing::run_program;

// A running `varnoke-plan serve`, its standard output read up to the address.
class ServeProcess {
public:
    explicit ServeProcess(const std::vector<std::string>& options) {
        std::vector<std::string> arguments{VARNOKE_PLAN_PROGRAM, "serve"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int out_pipe[2];
        int err_pipe[2];
        if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
        posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
        posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out_pipe[1]);
        close(err_pipe[1]);
        out_ = out_pipe[0];
        err_ = err_pipe[0];
    }
    ~ServeProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    // The first line of standard output, waiting at most 20 s.
    std::string first_line() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char c;
            if (read(out_, &c, 1) != 1) break;
            line.push_back(c);
        }
        return line;
    }

    // Sends `signal_number` and waits for the exit: the exit status, or -1.
    int stop_with(int signal_number) {
        kill(pid_, signal_number);
        return wait_for_exit();
    }

    int wait_for_exit() {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -2;
            usleep(10000);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string rest_of_output() { return read_all(out_); }
    std::string error_output() { return read_all(err_); }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int out_ = -1;
    int err_ = -1;
};

int port_of(const std::string& line) {
    std::smatch match;
    const std::regex address(R"(^Serving the classroom page at http://127\.0\.0\.1:([0-9]+)/\n$)");
    return std::regex_match(line, match, address) ? std::stoi(match[1]) : -1;
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, PrintsTheAddressAnswersThereAndStopsCleanly) {
    ServeProcess serve({"--port", "0"});
    const std::string line = serve.first_line();
    const int port = port_of(line);
    ASSERT_GT(port, 0) << line;

    httplib::Client client("127.0.0.1", port);
    // Answers come from a child process each: give a loaded (or sanitized) build time.
    client.set_read_timeout(std::chrono::seconds(30));
    const httplib::Result page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const httplib::Result curve = client.Get("/api/curve?plan=50/2");
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->status, 200);

    EXPECT_EQ(serve.stop_with(GetParam()), 0);
    EXPECT_EQ(serve.rest_of_output(), "Open it in a browser; stop with Ctrl-C.\n");
    EXPECT_EQ(serve.error_output(), "");
    httplib::Client after("127.0.0.1", port);
    after.set_connection_timeout(std::chrono::seconds(1));
    EXPECT_FALSE(after.Get("/"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& signal_info) {
                             return std::string(signal_info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST(ServeProgram, RefusesBadOptions) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--port", "65536"}, "--port 65536: "},
        {{"--port", "-1"}, "--port -1: "},
        {{"--port", "http"}, "--port http: "},
        {{"--port", ""}, "--port: "},
        {{"--host", ""}, "--host: "},
        {{"extra"}, "extra"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"serve"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testing::ProgramRun run = run_program(VARNOKE_PLAN_PROGRAM, arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err.rfind("varnoke-plan: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(ServeProgram, SaysWhenTheAddressIsTaken) {
    ServeProcess first({"--port", "0"});
    const int port = port_of(first.first_line());
    ASSERT_GT(port, 0);
    const testing::ProgramRun second =
        run_program(VARNOKE_PLAN_PROGRAM, {"serve", "--port", std::to_string(port)});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "varnoke-plan: cannot listen on 127.0.0.1 port " + std::to_string(port) +
                              ": Address already in use\n");
    const testing::ProgramRun unknown =
        run_program(VARNOKE_PLAN_PROGRAM, {"serve", "--host", "no-such-host.invalid"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err.rfind("varnoke-plan: cannot listen on no-such-host.invalid port 8080", 0), 0u)
        << unknown.err;
    EXPECT_EQ(first.stop_with(SIGTERM), 0);
}

}  // namespace
}  // namespace varnoke::plan
