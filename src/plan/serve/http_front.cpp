#include "plan/serve/http_front.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace varnoke::plan {

namespace {

using Clock = std::chrono::steady_clock;

// The longest a connection may take to send its answer, however slowly it
// reads.
constexpr std::chrono::seconds MOST_WRITE_TIME{60};
// What a closing connection may still send before it is cut off.
constexpr std::size_t MOST_LINGER_BYTES = std::size_t{1} << 20;

bool make_pipe(int ends[2]) {
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    ends[0] = ends[1] = -1;
    return false;
}

void close_pipe(int ends[2]) {
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0) close(ends[i]);
        ends[i] = -1;
    }
}

void drain(int descriptor) {
    char buffer[256];
    while (read(descriptor, buffer, sizeof buffer) > 0) {
    }
}

int milliseconds_until(Clock::time_point deadline, Clock::time_point now) {
    if (deadline <= now) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return static_cast<int>(std::min<long long>(left, 1000));
}

struct Connection {
    enum class Phase { reading, waiting, writing, lingering };

    int descriptor = -1;
    Phase phase = Phase::reading;
    std::string input;  // bytes read and not yet consumed by a head
    HeadReader reader;
    bool client_done = false;  // the client has sent all it will send
    bool started = false;      // a byte of the current request has come
    Clock::time_point request_start;
    Clock::time_point deadline;

    // The request being answered, for the log and the connection's fate.
    std::string method;
    std::string target;
    bool close_after = false;
    bool send_body = true;

    // The answer being written.
    std::string head_text;
    std::shared_ptr<const std::string> body;
    std::size_t sent = 0;
    Clock::time_point write_start;
    std::size_t lingered = 0;
};

}  // namespace

struct HttpFront::Loop {
    const FrontLimits& limits;
    const FrontHandlers& handlers;
    int listening;
    int stop_descriptor;
    int wake[2] = {-1, -1};
    std::map<std::uint64_t, Connection> connections;
    std::uint64_t next_id = 0;
    Clock::time_point accept_pause_until{};

    // Work for the worker threads, and their answers.
    std::mutex mutex;
    std::condition_variable work_ready;
    struct Job {
        std::uint64_t id;
        std::function<HttpAnswer()> work;
        bool long_work;
    };
    std::deque<Job> jobs;
    std::size_t long_running = 0;
    std::size_t long_queued = 0;
    std::vector<std::pair<std::uint64_t, HttpAnswer>> finished;
    bool stopping = false;
    std::vector<std::thread> workers;

    Loop(const FrontLimits& l, const FrontHandlers& h, int listening_socket, int stop)
        : limits(l), handlers(h), listening(listening_socket), stop_descriptor(stop) {}

    ~Loop() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        work_ready.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        for (auto& [id, connection] : connections)
            close(connection.descriptor);
        close_pipe(wake);
    }

    HttpAnswer refusal(int status, const std::string& problem) {
        try {
            return handlers.refuse(status, problem);
        } catch (...) {
            return HttpAnswer{status, {}, nullptr};
        }
    }

    // The first job that may run now: short work, or long work while fewer
    // than long_workers do long work.
    std::deque<Job>::iterator runnable() {
        const bool long_allowed = long_running < std::max<std::size_t>(limits.long_workers, 1);
        return std::find_if(jobs.begin(), jobs.end(),
                            [&](const Job& job) { return !job.long_work || long_allowed; });
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                work_ready.wait(lock, [&] { return stopping || runnable() != jobs.end(); });
                if (stopping) return;
                const auto next = runnable();
                job = std::move(*next);
                jobs.erase(next);
                if (job.long_work) {
                    --long_queued;
                    ++long_running;
                }
            }
            HttpAnswer answer;
            try {
                answer = job.work();
            } catch (...) {
                answer = refusal(500, "internal error");
            }
            {
                const std::lock_guard<std::mutex> lock(mutex);
                finished.emplace_back(job.id, std::move(answer));
                if (job.long_work) --long_running;
            }
            // Long work may run again, on any worker.
            if (job.long_work) work_ready.notify_all();
            const char byte = 1;
            // A full pipe already wakes the loop.
            [[maybe_unused]] const ssize_t woke = write(wake[1], &byte, 1);
        }
    }

    bool start() {
        if (!make_pipe(wake)) return false;
        try {
            for (std::size_t i = 0; i < std::max<std::size_t>(limits.workers, 1); ++i)
                workers.emplace_back([this] { work(); });
        } catch (const std::exception&) {
            return !workers.empty();  // fewer workers than asked
        }
        return true;
    }

    void log(const Connection& connection, int status, Clock::time_point now) {
        if (!handlers.log) return;
        handlers.log(
            Exchange{connection.method, connection.target, status,
                     std::chrono::duration_cast<std::chrono::milliseconds>(now - connection.request_start)});
    }

    void close_connection(std::map<std::uint64_t, Connection>::iterator it) {
        close(it->second.descriptor);
        connections.erase(it);
    }

    // Starts writing `answer`; the connection is closed after it when
    // close_after is set.
    void answer(Connection& connection, HttpAnswer answer, Clock::time_point now) {
        log(connection, answer.status, now);
        connection.head_text = answer_head(answer, connection.close_after);
        connection.body = connection.send_body ? std::move(answer.body) : nullptr;
        connection.sent = 0;
        connection.phase = Connection::Phase::writing;
        connection.write_start = now;
        connection.deadline = now + limits.write_time;
    }

    void refuse(Connection& connection, int status, const std::string& problem, Clock::time_point now) {
        connection.close_after = true;
        connection.send_body = true;
        answer(connection, refusal(status, problem), now);
    }

    // Reads a head from the bytes already there: routes a complete one,
    // refuses a bad one.
    void take_head(std::uint64_t id, Connection& connection, Clock::time_point now) {
        if (connection.input.empty()) return;
        if (!connection.started) {
            connection.started = true;
            connection.request_start = now;
            connection.deadline = now + limits.head_time;
        }
        const HeadReader::State state = connection.reader.read(connection.input);
        if (state == HeadReader::State::incomplete) {
            // The reader refuses a head before it takes this much; should it
            // not, the connection must not wait with a full buffer.
            if (connection.input.size() >= connection.reader.most_bytes())
                refuse(connection, 431, "the request's head is too long", now);
            return;
        }
        if (state == HeadReader::State::refused) {
            connection.method = std::string(connection.reader.partial_method(connection.input));
            connection.target = std::string(connection.reader.partial_target(connection.input));
            refuse(connection, connection.reader.refusal().status, connection.reader.refusal().problem, now);
            return;
        }
        const RequestHead& head = connection.reader.head();
        connection.method = head.method;
        connection.target = head.target;
        connection.close_after = !head.keep_alive() || head.has_body || connection.client_done;
        connection.send_body = head.method != "HEAD";
        connection.input.erase(0, connection.reader.length());
        Routing routing;
        try {
            routing = handlers.route(head);
        } catch (...) {
            routing = Routing{refusal(500, "internal error"), nullptr};
        }
        if (!routing.work) {
            answer(connection, std::move(routing.answer), now);
            return;
        }
        bool admitted = true;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Long work waits while the long workers are busy, up to
            // long_waiting of it; beyond, it is refused.
            const std::size_t long_workers = std::max<std::size_t>(limits.long_workers, 1);
            const std::size_t free_long = long_workers - std::min(long_running, long_workers);
            admitted = !routing.long_work || long_queued < limits.long_waiting + free_long;
            if (admitted) {
                jobs.push_back(Job{id, std::move(routing.work), routing.long_work});
                if (routing.long_work) ++long_queued;
            }
        }
        if (!admitted) {
            answer(connection,
                   refusal(503, "busy with other long requests; try again").with("Retry-After", "1"), now);
            return;
        }
        connection.phase = Connection::Phase::waiting;
        connection.deadline = Clock::time_point::max();
        work_ready.notify_one();
    }

    // Returns false when the connection is to be closed.
    bool read_head(std::uint64_t id, Connection& connection, Clock::time_point now) {
        const std::size_t most = connection.reader.most_bytes();
        char buffer[16384];
        while (connection.input.size() < most) {
            const ssize_t got = recv(connection.descriptor, buffer,
                                     std::min(sizeof buffer, most - connection.input.size()), 0);
            if (got > 0) {
                connection.input.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) {
                connection.client_done = true;
                break;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return false;
        }
        take_head(id, connection, now);
        // A client that has finished sending may still read: a whole request
        // is answered, and the connection closed after; a part of one is not.
        return !connection.client_done || connection.phase != Connection::Phase::reading;
    }

    bool write_answer(std::uint64_t id, Connection& connection, Clock::time_point now) {
        const std::size_t body_size = connection.body ? connection.body->size() : 0;
        const std::size_t total = connection.head_text.size() + body_size;
        while (connection.sent < total) {
            iovec parts[2];
            int count = 0;
            if (connection.sent < connection.head_text.size()) {
                parts[count++] = {connection.head_text.data() + connection.sent,
                                  connection.head_text.size() - connection.sent};
            }
            if (body_size > 0) {
                const std::size_t body_sent = connection.sent > connection.head_text.size()
                                                  ? connection.sent - connection.head_text.size()
                                                  : 0;
                parts[count++] = {const_cast<char*>(connection.body->data()) + body_sent,
                                  body_size - body_sent};
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = static_cast<std::size_t>(count);
            const ssize_t wrote = sendmsg(connection.descriptor, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote > 0) {
                connection.sent += static_cast<std::size_t>(wrote);
                connection.deadline =
                    std::min(now + limits.write_time, connection.write_start + MOST_WRITE_TIME);
                continue;
            }
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            return false;
        }
        connection.head_text.clear();
        connection.body.reset();
        if (connection.close_after) {
            shutdown(connection.descriptor, SHUT_WR);
            connection.phase = Connection::Phase::lingering;
            connection.deadline = now + limits.linger_time;
            return true;
        }
        // Ready for the next request, which may have come already.
        connection.phase = Connection::Phase::reading;
        connection.reader.reset();
        connection.started = false;
        connection.deadline = now + limits.idle_time;
        take_head(id, connection, now);
        return true;
    }

    bool linger(Connection& connection) {
        char buffer[16384];
        for (;;) {
            const ssize_t got = recv(connection.descriptor, buffer, sizeof buffer, 0);
            if (got > 0) {
                connection.lingered += static_cast<std::size_t>(got);
                if (connection.lingered > MOST_LINGER_BYTES) return false;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // At the limit of connections, the idle ones make room for new ones.
    bool close_an_idle_connection() {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            const Connection& c = it->second;
            if (c.phase == Connection::Phase::reading && !c.started && c.input.empty()) {
                close_connection(it);
                return true;
            }
        }
        return false;
    }

    bool has_idle_connection() const {
        return std::any_of(connections.begin(), connections.end(), [](const auto& entry) {
            const Connection& c = entry.second;
            return c.phase == Connection::Phase::reading && !c.started && c.input.empty();
        });
    }

    void accept_connections(Clock::time_point now) {
        for (int accepted = 0; accepted < 64; ++accepted) {
            if (connections.size() >= limits.max_connections && !close_an_idle_connection()) return;
            const int descriptor = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor < 0) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    accept_pause_until = now + std::chrono::milliseconds(100);
                return;
            }
            const int yes = 1;
            setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            Connection connection;
            connection.descriptor = descriptor;
            connection.reader = HeadReader(limits.head);
            connection.deadline = now + limits.head_time;
            connections.emplace(next_id++, std::move(connection));
        }
    }

    void take_finished(Clock::time_point now) {
        drain(wake[0]);
        std::vector<std::pair<std::uint64_t, HttpAnswer>> done;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done.swap(finished);
        }
        for (auto& [id, answered] : done) {
            const auto it = connections.find(id);
            if (it == connections.end()) continue;
            answer(it->second, std::move(answered), now);
            if (!write_answer(id, it->second, now)) close_connection(it);
        }
    }

    // Returns false when the connection is to be closed.
    bool expire(Connection& connection, Clock::time_point now) {
        if (connection.deadline > now) return true;
        switch (connection.phase) {
            case Connection::Phase::reading:
                // A connection that never began a request (a browser's spare
                // one, an idle keep-alive one) is closed without an answer.
                if (!connection.started) return false;
                connection.method = std::string(connection.reader.partial_method(connection.input));
                connection.target = std::string(connection.reader.partial_target(connection.input));
                refuse(connection, 408, "the request did not arrive in time", now);
                return true;
            case Connection::Phase::waiting:
                return true;
            case Connection::Phase::writing:
            case Connection::Phase::lingering:
                return false;
        }
        return false;
    }

    void run() {
        std::vector<pollfd> polled;
        std::vector<std::uint64_t> ids;
        for (;;) {
            const Clock::time_point now = Clock::now();
            polled.clear();
            ids.clear();
            polled.push_back({stop_descriptor, POLLIN, 0});
            polled.push_back({wake[0], POLLIN, 0});
            const bool accepting = now >= accept_pause_until &&
                                   (connections.size() < limits.max_connections || has_idle_connection());
            polled.push_back({accepting ? listening : -1, POLLIN, 0});
            Clock::time_point next = now + std::chrono::seconds(1);
            for (const auto& [id, connection] : connections) {
                short events = 0;
                switch (connection.phase) {
                    case Connection::Phase::reading:
                    case Connection::Phase::lingering:
                        events = POLLIN;
                        break;
                    case Connection::Phase::writing:
                        events = POLLOUT;
                        break;
                    case Connection::Phase::waiting:
                        continue;
                }
                polled.push_back({connection.descriptor, events, 0});
                ids.push_back(id);
                next = std::min(next, connection.deadline);
            }
            if (!accepting && now < accept_pause_until) next = std::min(next, accept_pause_until);
            const int ready = poll(polled.data(), polled.size(), milliseconds_until(next, now));
            if (ready < 0 && errno != EINTR) return;
            const Clock::time_point after = Clock::now();
            if (polled[0].revents != 0) return;  // stopped
            if (polled[1].revents != 0) take_finished(after);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const short revents = polled[i + 3].revents;
                const auto it = connections.find(ids[i]);
                if (it == connections.end()) continue;
                Connection& connection = it->second;
                bool keep = true;
                if (revents != 0) {
                    switch (connection.phase) {
                        case Connection::Phase::reading:
                            keep = read_head(ids[i], connection, after);
                            break;
                        case Connection::Phase::lingering:
                            keep = linger(connection);
                            break;
                        case Connection::Phase::writing:
                            keep = write_answer(ids[i], connection, after);
                            break;
                        case Connection::Phase::waiting:
                            break;
                    }
                }
                if (keep) keep = expire(connection, after);
                // An answer begun at once (a refusal, the page) is written at once.
                if (keep && connection.phase == Connection::Phase::writing && connection.sent == 0)
                    keep = write_answer(ids[i], connection, after);
                if (!keep) close_connection(it);
            }
            if (polled[2].revents != 0) accept_connections(after);
        }
    }
};

HttpFront::HttpFront(FrontLimits limits) : limits_(limits) {
    make_pipe(stop_pipe_);
}

HttpFront::~HttpFront() {
    close_pipe(stop_pipe_);
}

int HttpFront::stop_descriptor() const {
    return stop_pipe_[0];
}

void HttpFront::stop() {
    const char byte = 1;
    // The byte is never read: the pipe stays readable, for everyone who looks.
    [[maybe_unused]] const ssize_t wrote = write(stop_pipe_[1], &byte, 1);
}

bool HttpFront::serve(int listening, const FrontHandlers& handlers) {
    if (listening < 0 || stop_pipe_[0] < 0) {
        if (listening >= 0) close(listening);
        return false;
    }
    bool started = false;
    {
        Loop loop(limits_, handlers, listening, stop_pipe_[0]);
        started = loop.start();
        if (started) {
            running_ = true;
            loop.run();
            running_ = false;
        }
    }
    close(listening);
    return started;
}

}  // namespace varnoke::plan
