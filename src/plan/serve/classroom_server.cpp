#include "plan/serve/classroom_server.hpp"

#include "plan/output/json_shapes.hpp"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <utility>

#include "plan/serve/api_query.hpp"
#include "plan/serve/bounded_answer.hpp"
#include "plan/serve/http_front.hpp"
#include "plan/serve/request_log.hpp"

namespace varnoke::plan {

namespace {

// The page runs its own script and style and talks to this server only.
constexpr const char* PAGE_POLICY =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
    "img-src 'self' data: blob:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

HttpAnswer with_common_fields(HttpAnswer answer) {
    answer.with("X-Content-Type-Options", "nosniff").with("Referrer-Policy", "no-referrer");
    return answer;
}

HttpAnswer json_answer(int status, std::string text) {
    HttpAnswer answer{status, {}, std::make_shared<const std::string>(std::move(text))};
    answer.with("Content-Type", "application/json").with("Cache-Control", "no-store");
    return with_common_fields(std::move(answer));
}

HttpAnswer error_answer(int status, const std::string& problem) {
    return json_answer(status, json_text(error_json(RequestError{"", "", problem})));
}

std::string seconds_text(std::chrono::milliseconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(time.count()) / 1000.0);
    return text;
}

std::string mebibytes_text(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// The host part of a Host field: "[::1]:8080" -> "::1", "localhost:80" -> "localhost".
std::string host_part(const std::string& field) {
    if (!field.empty() && field.front() == '[') {
        const std::size_t close = field.find(']');
        return close == std::string::npos ? field : field.substr(1, close - 1);
    }
    return field.substr(0, field.find(':'));
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Whether the browser says that the request comes from a page of another
// site, or of another origin on this one (another port of localhost).
bool from_another_site(const RequestHead& head) {
    if (const std::string* site = head.field("sec-fetch-site")) {
        if (same_text_ignoring_case(*site, "cross-site") || same_text_ignoring_case(*site, "same-site"))
            return true;
    }
    if (const std::string* origin = head.field("origin")) {
        const std::string* host = head.field("host");
        return host == nullptr || !same_text_ignoring_case(*origin, "http://" + *host);
    }
    return false;
}

}  // namespace

struct ClassroomServer::State {
    std::shared_ptr<const std::string> page;
    std::shared_ptr<const std::string> index;
    std::map<std::string, ApiEndpoint, std::less<>> endpoints;
    ServerLimits limits;
    ListeningSocket listening;
    HttpFront front;

    State(std::string_view page_text, std::vector<ApiEndpoint> list, ServerLimits server_limits)
        : page(std::make_shared<const std::string>(page_text)),
          limits(std::move(server_limits)),
          front(FrontLimits{limits.head, limits.workers, limits.long_running_workers,
                            limits.long_running_waiting, limits.max_connections, limits.head_time,
                            limits.idle_time, limits.write_time, std::chrono::milliseconds(1000)}) {
        for (ApiEndpoint& endpoint : list) {
            std::string name = endpoint.name;
            endpoints.emplace(std::move(name), std::move(endpoint));
        }
        index = std::make_shared<const std::string>(json_text(index_document()));
    }

    ~State() {
        if (listening.descriptor >= 0) close(listening.descriptor);
    }

    // What the API offers, so that the page shows a form for each endpoint
    // this build has.
    nlohmann::json index_document() const {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, endpoint] : endpoints) {
            nlohmann::json parameters = nlohmann::json::array();
            for (const ApiParameter& parameter : endpoint.parameters) {
                parameters.push_back({{"name", parameter.name}, {"repeatable", parameter.repeatable}});
            }
            list.push_back({{"name", name}, {"parameters", parameters}});
        }
        return nlohmann::json{{"endpoints", list}};
    }

    HttpAnswer page_answer() const {
        HttpAnswer answer{200, {}, page};
        answer.with("Content-Type", "text/html; charset=utf-8")
            .with("Content-Security-Policy", PAGE_POLICY)
            .with("Cache-Control", "no-cache");
        return with_common_fields(std::move(answer));
    }

    // Computes in a worker process; runs on a worker thread.
    HttpAnswer bounded(const std::string& name, const Query& query) {
        const BoundedAnswer answer =
            answer_within(limits.worker_command, AnswerJob{name, query},
                          AnswerLimits{limits.answer_time, limits.answer_memory}, front.stop_descriptor());
        switch (answer.end) {
            case AnswerEnd::answered:
                return json_answer(answer.status, answer.json);
            case AnswerEnd::too_long:
                return error_answer(422, "this request takes longer than the server allows (" +
                                             seconds_text(limits.answer_time) +
                                             " s); the command line has no such limit");
            case AnswerEnd::too_large:
                return error_answer(422,
                                    "this request needs more memory than the server allows for one answer (" +
                                        mebibytes_text(limits.answer_memory) +
                                        " MiB); the command line has no such limit");
            case AnswerEnd::cancelled:
                return error_answer(503, "the server is stopping");
            case AnswerEnd::failed:
                break;
        }
        return error_answer(500, "internal error");
    }

    Routing api(const RequestHead& head, std::string_view name) {
        if (from_another_site(head)) {
            return Routing{
                error_answer(403, "the API answers this server's own page, not a page of another site"),
                nullptr};
        }
        if (name.empty()) return Routing{json_answer(200, *index), nullptr};
        const auto found = endpoints.find(name);
        if (found == endpoints.end())
            return Routing{error_answer(404, "no such endpoint: /api/" + std::string(name)), nullptr};
        const ApiEndpoint& endpoint = found->second;
        // Read from the target itself, repeats and order kept.
        Query query = parse_query(head.target);
        if (const std::optional<ApiAnswer> refused = check_query(endpoint, query))
            return Routing{json_answer(refused->status, json_text(refused->body)), nullptr};
        return Routing{
            {},
            [this, name = endpoint.name, query = std::move(query)] { return bounded(name, query); },
            endpoint.long_running};
    }

    Routing route(const RequestHead& head) {
        if (head.method != "GET" && head.method != "HEAD") {
            return Routing{error_answer(405, "only GET and HEAD are served").with("Allow", "GET, HEAD"),
                           nullptr};
        }
        const std::string* host = head.field("host");
        if (listening.loopback && host != nullptr && !is_loopback_host(host_part(*host)))
            return Routing{error_answer(421, "this server answers requests to a loopback address only"),
                           nullptr};
        const std::string path =
            percent_decoded(std::string_view(head.target).substr(0, head.target.find('?')));
        if (path == "/") return Routing{page_answer(), nullptr};
        if (path == "/api") return api(head, "");
        if (path.rfind("/api/", 0) == 0 && path.find('/', 5) == std::string::npos)
            return api(head, std::string_view(path).substr(5));
        return Routing{error_answer(404, "no such page: " + path), nullptr};
    }
};

ClassroomServer::ClassroomServer(std::string_view page, std::vector<ApiEndpoint> endpoints,
                                 ServerLimits limits)
    : state_(std::make_unique<State>(page, std::move(endpoints), std::move(limits))) {}

ClassroomServer::~ClassroomServer() = default;

int ClassroomServer::bind(const std::string& host, int port) {
    if (state_->listening.descriptor >= 0) close(state_->listening.descriptor);
    state_->listening = listen_on(host, port);
    return state_->listening.descriptor >= 0 ? state_->listening.port : -1;
}

const std::string& ClassroomServer::bind_problem() const {
    return state_->listening.problem;
}

const std::string& ClassroomServer::address() const {
    return state_->listening.address;
}

bool ClassroomServer::loopback() const {
    return state_->listening.loopback;
}

bool ClassroomServer::serve() {
    std::signal(SIGPIPE, SIG_IGN);
    RequestLog log(state_->limits.log_descriptor);
    FrontHandlers handlers;
    handlers.route = [this](const RequestHead& head) { return state_->route(head); };
    handlers.refuse = [](int status, const std::string& problem) { return error_answer(status, problem); };
    if (log.enabled()) {
        handlers.log = [&log](const Exchange& exchange) {
            log.add(log_line(std::time(nullptr), exchange.method, exchange.target, exchange.status,
                             exchange.took));
        };
    }
    const int descriptor = state_->listening.descriptor;
    state_->listening.descriptor = -1;  // the front closes it
    return state_->front.serve(descriptor, handlers);
}

void ClassroomServer::stop() {
    state_->front.stop();
}

bool ClassroomServer::running() const {
    return state_->front.running();
}

}  // namespace varnoke::plan
