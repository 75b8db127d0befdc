#include "plan/serve/classroom_server.hpp"

#include "plan/output/json_shapes.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <map>
#include <utility>

#include "plan/serve/api_query.hpp"
#include "plan/serve/bounded_answer.hpp"

namespace varnoke::plan {

namespace {

constexpr const char* JSON_TYPE = "application/json";

// The page runs its own script and style and talks to this server only.
constexpr const char* PAGE_POLICY =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
    "img-src 'self' data: blob:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void answer_json(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(text, JSON_TYPE);
}

void answer_json(httplib::Response& response, int status, const nlohmann::json& body) {
    answer_json(response, status, json_text(body));
}

nlohmann::json error_body(const std::string& problem) {
    return error_json(RequestError{"", "", problem});
}

std::string seconds_text(std::chrono::milliseconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(time.count()) / 1000.0);
    return text;
}

// The host part of a Host header: "[::1]:8080" -> "::1", "localhost:80" -> "localhost".
std::string host_part(const std::string& header) {
    if (!header.empty() && header.front() == '[') {
        const std::size_t close = header.find(']');
        return close == std::string::npos ? header : header.substr(1, close - 1);
    }
    return header.substr(0, header.find(':'));
}

}  // namespace

struct ClassroomServer::State {
    std::string page;
    std::map<std::string, ApiEndpoint, std::less<>> endpoints;
    ServerLimits limits;
    bool loopback_only = false;
    std::atomic<std::size_t> long_running{0};
    httplib::Server http;
    // A stop that comes before serve() has started must still end it.
    std::mutex serving_mutex;
    bool stop_requested = false;
    std::atomic<bool> serving{false};

    // What the API offers, so that the page shows a form for each endpoint
    // this build has.
    nlohmann::json index() const {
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

    void answer_api(const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        if (name.empty()) {
            answer_json(response, 200, index());
            return;
        }
        const auto found = endpoints.find(name);
        if (found == endpoints.end()) {
            answer_json(response, 404, error_body("no such endpoint: /api/" + name));
            return;
        }
        const ApiEndpoint& endpoint = found->second;
        // Read from the target itself: the library's own parsing drops a
        // parameter that repeats with the same value.
        const Query query = parse_query(request.target);
        if (const std::optional<ApiAnswer> refused = check_query(endpoint, query)) {
            answer_json(response, refused->status, refused->body);
            return;
        }
        if (endpoint.long_running) {
            if (long_running.fetch_add(1) >= limits.long_running_workers) {
                long_running.fetch_sub(1);
                response.set_header("Retry-After", "1");
                answer_json(response, 503, error_body("busy with other long requests; try again"));
                return;
            }
        }
        struct Release {
            State& state;
            bool held;
            ~Release() {
                if (held) state.long_running.fetch_sub(1);
            }
        } release{*this, endpoint.long_running};
        const std::optional<AnswerText> answer =
            answer_within([&] { return endpoint.answer(query); }, limits.answer_time);
        if (!answer) {
            answer_json(
                response, 422,
                error_body("this request takes longer than the server allows (" +
                           seconds_text(limits.answer_time) + " s); the command line has no such limit"));
            return;
        }
        answer_json(response, answer->status, answer->json);
    }

    void route() {
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("Referrer-Policy", "no-referrer");
            if (request.method != "GET" && request.method != "HEAD") {
                response.set_header("Allow", "GET, HEAD");
                answer_json(response, 405, error_body("only GET and HEAD are served"));
                return httplib::Server::HandlerResponse::Handled;
            }
            if (loopback_only && request.has_header("Host") &&
                !is_loopback_host(host_part(request.get_header_value("Host")))) {
                answer_json(response, 421,
                            error_body("this server answers requests to a loopback address only"));
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Security-Policy", PAGE_POLICY);
            response.set_header("Cache-Control", "no-cache");
            response.set_content(page, "text/html; charset=utf-8");
        });
        http.Get(R"(/api(?:/([^/]*(?:/[^/]+)?))?)",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     answer_api(request, response);
                 });
        // Anything not routed above, and the library's own refusals (too long
        // a URI, a malformed request), get a JSON body too.
        http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) return;
            const int status = response.status;
            answer_json(response, status,
                        error_body(status == 404 ? "no such page: " + request.path
                                                 : "the request cannot be served (status " +
                                                       std::to_string(status) + ")"));
        });
        http.set_exception_handler(
            [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
                answer_json(response, 500, error_body("internal error"));
            });
        http.set_payload_max_length(0);
        // The library's default shares the port (SO_REUSEPORT), so that a
        // second server on the same port would take half of the requests;
        // allow a quick restart only.
        http.set_socket_options([](int socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        http.set_keep_alive_timeout(limits.keep_alive_seconds);
        http.set_read_timeout(limits.read_timeout_seconds);
        http.set_write_timeout(limits.write_timeout_seconds);
        const std::size_t workers = limits.workers;
        http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    }
};

ClassroomServer::ClassroomServer(std::string_view page, std::vector<ApiEndpoint> endpoints,
                                 ServerLimits limits)
    : state_(std::make_unique<State>()) {
    state_->page = std::string(page);
    for (ApiEndpoint& endpoint : endpoints) {
        std::string name = endpoint.name;
        state_->endpoints.emplace(std::move(name), std::move(endpoint));
    }
    state_->limits = limits;
    state_->route();
}

ClassroomServer::~ClassroomServer() = default;

int ClassroomServer::bind(const std::string& host, int port) {
    state_->loopback_only = is_loopback_host(host);
    if (port == 0) return state_->http.bind_to_any_port(host);
    return state_->http.bind_to_port(host, port) ? port : -1;
}

bool ClassroomServer::serve() {
    {
        const std::lock_guard<std::mutex> lock(state_->serving_mutex);
        if (state_->stop_requested) return true;
        state_->serving = true;
    }
    const bool served = state_->http.listen_after_bind();
    state_->serving = false;
    return served;
}

void ClassroomServer::stop() {
    {
        const std::lock_guard<std::mutex> lock(state_->serving_mutex);
        state_->stop_requested = true;
    }
    // serve() may be between its start and the library's accepting loop,
    // where the library's stop() would do nothing yet.
    while (state_->serving && !state_->http.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state_->http.stop();
}

bool ClassroomServer::running() const {
    return state_->http.is_running();
}

std::string server_url(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

bool is_loopback_host(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as a dotted quad.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace varnoke::plan
