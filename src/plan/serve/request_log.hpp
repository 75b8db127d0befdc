// The server's log: one line per request on standard error,
//   2025-06-01T14:03:07Z GET /api/curve?plan=50/2 200 12 ms
// (the time in UTC, the method, the target with each query value cut beyond
// 200 bytes, the status and the milliseconds from the request's first byte to
// its answer). The lines are written by a thread of their own, so that a
// terminal that does not take them (stopped with Ctrl-S, a pipe nobody
// reads) holds up no answer: past 1,000 waiting lines the newest are dropped
// and counted, and the count is written when the log can be written again.
#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace varnoke::plan {

constexpr std::size_t LOGGED_VALUE_LENGTH = 200;

// The target as logged: the path and each query value cut to 200 bytes with
// "..." after; a byte outside visible ASCII written as '?'.
std::string logged_target(std::string_view target);

// One line, with its line end; "-" for a method or target not read.
std::string log_line(std::time_t time, std::string_view method, std::string_view target, int status,
                     std::chrono::milliseconds took);

class RequestLog {
public:
    // Writes to `descriptor`; -1 writes nothing (serve --quiet).
    explicit RequestLog(int descriptor);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    bool enabled() const { return shared_ != nullptr; }
    void add(std::string line);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace varnoke::plan
