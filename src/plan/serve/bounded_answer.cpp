#include "plan/serve/bounded_answer.hpp"

#include "plan/output/json_shapes.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace varnoke::plan {

namespace {

AnswerText internal_error() {
    return AnswerText{500, json_text(error_json(RequestError{"", "", "internal error"}))};
}

bool write_all(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// In the child: compute, send "<status>\n<json>", and leave without running
// the parent's exit handlers or destructors.
[[noreturn]] void answer_in_child(const std::function<ApiAnswer()>& work, int descriptor) {
    int code = 0;
    try {
        const ApiAnswer answer = work();
        code = write_all(descriptor, std::to_string(answer.status) + "\n" + json_text(answer.body)) ? 0 : 1;
    } catch (...) {
        code = 1;
    }
    _exit(code);
}

}  // namespace

std::string json_text(const nlohmann::json& document) {
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AnswerText> answer_within(const std::function<ApiAnswer()>& work,
                                        std::chrono::milliseconds limit) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return internal_error();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return internal_error();
    }
    if (child == 0) {
        close(channel[0]);
        answer_in_child(work, channel[1]);
    }
    close(channel[1]);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string received;
    bool finished = false;
    bool in_time = true;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            in_time = false;
            break;
        }
        pollfd ready{channel[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) break;
        if (polled == 0) continue;  // the deadline is checked at the top
        char buffer[65536];
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            finished = true;
        } else {
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(channel[0]);
    if (!in_time) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!in_time) return std::nullopt;

    const std::size_t line_end = received.find('\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line_end == std::string::npos)
        return internal_error();
    AnswerText answer;
    try {
        answer.status = std::stoi(received.substr(0, line_end));
    } catch (const std::exception&) {
        return internal_error();
    }
    answer.json = received.substr(line_end + 1);
    return answer;
}

}  // namespace varnoke::plan
