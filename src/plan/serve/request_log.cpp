#include "plan/serve/request_log.hpp"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace varnoke::plan {

namespace {

constexpr std::size_t MOST_WAITING_LINES = 1000;

void cut_into(std::string& out, std::string_view text) {
    const bool cut = text.size() > LOGGED_VALUE_LENGTH;
    for (const char c : text.substr(0, LOGGED_VALUE_LENGTH))
        out.push_back(c >= '!' && c <= '~' ? c : '?');
    if (cut) out += "...";
}

bool write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = write(descriptor, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

std::string logged_target(std::string_view target) {
    std::string out;
    const std::size_t mark = target.find('?');
    cut_into(out, target.substr(0, mark));
    if (mark == std::string_view::npos) return out;
    out.push_back('?');
    const std::string_view query = target.substr(mark + 1);
    for (std::size_t start = 0;;) {
        const std::size_t end = query.find('&', start);
        const std::string_view item = query.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t equals = item.find('=');
        cut_into(out, item.substr(0, equals));
        if (equals != std::string_view::npos) {
            out.push_back('=');
            cut_into(out, item.substr(equals + 1));
        }
        if (end == std::string_view::npos) break;
        out.push_back('&');
        start = end + 1;
    }
    return out;
}

std::string log_line(std::time_t time, std::string_view method, std::string_view target, int status,
                     std::chrono::milliseconds took) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = stamp;
    line.push_back(' ');
    if (method.empty()) {
        line.push_back('-');
    } else {
        cut_into(line, method);
    }
    line.push_back(' ');
    line += target.empty() ? std::string("-") : logged_target(target);
    // Appended piece by piece: "literal" + std::string trips a false
    // -Wrestrict of GCC 12 at -O3.
    line.push_back(' ');
    line += std::to_string(status);
    line.push_back(' ');
    line += std::to_string(took.count());
    line += " ms\n";
    return line;
}

struct RequestLog::Shared {
    int descriptor = -1;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    std::size_t dropped = 0;
    bool stopping = false;
    bool done = false;

    void write_lines() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !waiting.empty() || dropped > 0; });
            if (waiting.empty() && dropped == 0) break;  // stopping, and all written
            std::deque<std::string> lines;
            lines.swap(waiting);
            const std::size_t lost = dropped;
            dropped = 0;
            lock.unlock();
            std::string text;
            for (const std::string& line : lines)
                text += line;
            if (lost > 0)
                text += "varnoke-plan: " + std::to_string(lost) +
                        " log lines dropped while the log was not read\n";
            write_all(descriptor, text);
            lock.lock();
        }
        done = true;
        changed.notify_all();
    }
};

RequestLog::RequestLog(int descriptor) {
    if (descriptor < 0) return;
    shared_ = std::make_shared<Shared>();
    shared_->descriptor = descriptor;
    // The thread holds the state: if it is still stuck in a write when the
    // log ends, it is left behind, and the state lives on with it.
    std::thread([shared = shared_] { shared->write_lines(); }).detach();
}

RequestLog::~RequestLog() {
    if (!shared_) return;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    shared_->changed.notify_all();
    // What is waiting is written, unless the log cannot take it within a moment.
    shared_->changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return shared_->done; });
}

void RequestLog::add(std::string line) {
    if (!shared_) return;
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->waiting.size() >= MOST_WAITING_LINES) {
        ++shared_->dropped;
        return;
    }
    shared_->waiting.push_back(std::move(line));
    shared_->changed.notify_all();
}

}  // namespace varnoke::plan
