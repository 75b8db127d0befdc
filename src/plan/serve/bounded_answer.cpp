#include "plan/serve/bounded_answer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace varnoke::plan {

namespace {

using Clock = std::chrono::steady_clock;

// An answer larger than this is not sent: the JSON documents of the API are
// a few kilobytes to a few hundred.
constexpr std::size_t MOST_ANSWER_BYTES = std::size_t{16} << 20;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    void reset() {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_;
};

class SpawnSettings {
public:
    SpawnSettings(int job_in, int answer_out) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, job_in, 0);
        posix_spawn_file_actions_adddup2(&actions_, answer_out, 1);
        // Standard error stays the server's; every other descriptor (sockets,
        // pipes of other answers) is closed, whatever its close-on-exec flag.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        // The server ignores SIGPIPE and blocks SIGINT and SIGTERM for a
        // thread that waits for them; the worker takes every signal's
        // default action.
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// A write to a pipe whose reader has gone (a worker that died at once)
// fails with EPIPE instead of raising SIGPIPE, whatever the process does with
// that signal: it is blocked in this thread for the write, and taken if it
// came.
ssize_t write_without_sigpipe(int descriptor, const char* data, std::size_t size) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    const ssize_t wrote = write(descriptor, data, size);
    const int error = errno;
    if (wrote < 0 && error == EPIPE && !already_pending) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return wrote;
}

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

bool readable(int descriptor) {
    if (descriptor < 0) return false;
    pollfd ready{descriptor, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
}

// The worker's end, once it has exited or the deadline has come (then it is
// killed): its wait status and CPU time.
struct Exit {
    int status = 0;
    bool in_time = true;
    double cpu_seconds = 0.0;
};

Exit wait_for(pid_t child, Clock::time_point deadline, int cancel_descriptor) {
    Exit exit;
    rusage usage{};
    for (auto pause = std::chrono::microseconds(200);;
         pause = std::min(pause * 2, std::chrono::microseconds(20000))) {
        const pid_t waited = wait4(child, &exit.status, WNOHANG, &usage);
        if (waited == child) break;
        if (waited < 0 && errno != EINTR) break;
        if (Clock::now() >= deadline || readable(cancel_descriptor)) {
            exit.in_time = false;
            kill(child, SIGKILL);
            while (wait4(child, &exit.status, 0, &usage) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(pause);
    }
    exit.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return exit;
}

}  // namespace

int cpu_seconds_for(std::chrono::milliseconds time) {
    return static_cast<int>((time.count() + 999) / 1000) + 1;
}

BoundedAnswer answer_within(const std::vector<std::string>& worker_command, const AnswerJob& job,
                            const AnswerLimits& limits, int cancel_descriptor) {
    const Clock::time_point deadline = Clock::now() + limits.time;
    BoundedAnswer answer;
    // A worker never starts workers: a worker command that names a program
    // which, instead of answering, starts servers of its own (a test program
    // without the worker's main) would otherwise multiply without end.
    if (worker_command.empty() || std::getenv(ANSWER_WORKER_MARK) != nullptr) return answer;
    int job_pipe[2];
    int answer_pipe[2];
    if (pipe2(job_pipe, O_CLOEXEC) != 0) return answer;
    Descriptor job_read(job_pipe[0]);
    Descriptor job_write(job_pipe[1]);
    if (pipe2(answer_pipe, O_CLOEXEC) != 0) return answer;
    Descriptor answer_read(answer_pipe[0]);
    Descriptor answer_write(answer_pipe[1]);

    std::vector<char*> argv;
    for (const std::string& argument : worker_command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    static std::string mark = std::string(ANSWER_WORKER_MARK) + "=1";
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    environment.push_back(mark.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    {
        const SpawnSettings settings(job_read.get(), answer_write.get());
        if (posix_spawn(&child, argv[0], settings.actions(), settings.attributes(), argv.data(),
                        environment.data()) != 0)
            return answer;
    }
    job_read.reset();
    answer_write.reset();
    fcntl(job_write.get(), F_SETFL, O_NONBLOCK);
    fcntl(answer_read.get(), F_SETFL, O_NONBLOCK);

    const std::string text =
        job_text(job, WorkerTerms{getpid(), limits.memory_bytes, cpu_seconds_for(limits.time)});
    std::size_t sent = 0;
    std::string received;
    bool cancelled = false;
    bool oversized = false;
    while (Clock::now() < deadline) {
        pollfd ready[3] = {
            {answer_read.get(), POLLIN, 0}, {cancel_descriptor, POLLIN, 0}, {job_write.get(), POLLOUT, 0}};
        const int polled = poll(ready, job_write.get() >= 0 ? 3 : 2, milliseconds_until(deadline));
        if (polled < 0 && errno != EINTR) break;
        if (polled <= 0) continue;
        if (ready[1].revents != 0) {
            cancelled = true;
            break;
        }
        if (job_write.get() >= 0 && ready[2].revents != 0) {
            const ssize_t wrote =
                write_without_sigpipe(job_write.get(), text.data() + sent, text.size() - sent);
            if (wrote > 0) sent += static_cast<std::size_t>(wrote);
            if (sent == text.size() || (wrote < 0 && errno != EAGAIN && errno != EINTR)) job_write.reset();
        }
        if (ready[0].revents != 0) {
            char buffer[65536];
            const ssize_t got = read(answer_read.get(), buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;  // the answer is complete
            if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
            if (received.size() > MOST_ANSWER_BYTES) {
                oversized = true;
                break;
            }
        }
    }
    job_write.reset();
    answer_read.reset();
    // Past the loop the answer is complete, or it must be stopped now.
    const bool stop_now = cancelled || oversized || Clock::now() >= deadline;
    const Exit exit = wait_for(child, stop_now ? Clock::now() : deadline, cancel_descriptor);

    if (cancelled || (!exit.in_time && readable(cancel_descriptor))) {
        answer.end = AnswerEnd::cancelled;
        return answer;
    }
    if (oversized) return answer;
    if (!exit.in_time) {
        answer.end = AnswerEnd::too_long;
        return answer;
    }
    if (WIFSIGNALED(exit.status)) {
        const int signal_number = WTERMSIG(exit.status);
        // SIGXCPU at the soft CPU limit, SIGKILL at the hard one.
        const bool cpu_limit = signal_number == SIGXCPU ||
                               (signal_number == SIGKILL && exit.cpu_seconds >= cpu_seconds_for(limits.time));
        if (cpu_limit) answer.end = AnswerEnd::too_long;
        return answer;
    }
    if (!WIFEXITED(exit.status)) return answer;
    if (WEXITSTATUS(exit.status) == WORKER_OUT_OF_MEMORY) {
        answer.end = AnswerEnd::too_large;
        return answer;
    }
    const std::size_t line_end = received.find('\n');
    if (WEXITSTATUS(exit.status) != WORKER_ANSWERED || line_end == std::string::npos) return answer;
    int status = 0;
    const auto [end, error] = std::from_chars(received.data(), received.data() + line_end, status);
    if (error != std::errc() || end != received.data() + line_end || status < 100 || status > 599)
        return answer;
    answer.end = AnswerEnd::answered;
    answer.status = status;
    answer.json = received.substr(line_end + 1);
    return answer;
}

}  // namespace varnoke::plan
