#include "plan/serve_command.hpp"

#include <pthread.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "plan/api_endpoints.hpp"
#include "plan/program_message.hpp"
#include "plan/classroom_page.hpp"
#include "plan/classroom_server.hpp"
#include "plan/request_error.hpp"
#include "plan/subcommand.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr int MAX_PORT = 65535;
constexpr int SERVE_FAILURE = 1;

}  // namespace

ServeRequest read_serve_request(const ServeInput& input) {
    ServeRequest request;
    if (input.host) {
        require_value(*input.host, "host");
        request.host = *input.host;
    }
    if (input.port) {
        const std::int64_t port = read_count(*input.port, "port", "port number");
        if (port > MAX_PORT) refuse("port", *input.port, "is not a port number 0 ... 65535");
        request.port = static_cast<int>(port);
    }
    return request;
}

int serve_classroom(const ServeRequest& request, TextOutput& out, std::FILE* err) {
    // The signals that stop the server are taken by one thread that waits
    // for them; every other thread, the library's workers included, has them
    // blocked, so the stop runs as ordinary code and not in a handler.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);

    ClassroomServer server(classroom_page(), api_endpoints());
    errno = 0;
    const int port = server.bind(request.host, request.port);
    if (port < 0) {
        const int reason = errno;
        print_message(err, "cannot listen on %s port %d%s%s", request.host.c_str(), request.port,
                      reason != 0 ? ": " : "", reason != 0 ? std::strerror(reason) : "");
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return SERVE_FAILURE;
    }
    out.print("Serving the classroom page at %s\n", server_url(request.host, port).c_str());
    out.put("Open it in a browser; stop with Ctrl-C.\n");
    if (!is_loopback_host(request.host)) {
        print_message(err,
                      "warning: listening on %s: every machine that can reach this one can use the server",
                      request.host.c_str());
    }
    if (!out.finish()) {
        print_message(err, "write error: %s", std::strerror(out.error()));
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return SERVE_FAILURE;
    }

    std::atomic<bool> signalled{false};
    std::thread watcher([&] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        signalled = true;
        server.stop();
    });
    const bool served = server.serve();
    if (!signalled) pthread_kill(watcher.native_handle(), SIGTERM);  // ends the wait
    watcher.join();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!served) {
        print_message(err, "the server stopped unexpectedly");
        return SERVE_FAILURE;
    }
    return 0;
}

Subcommand register_serve(CLI::App& app) {
    auto input = std::make_shared<ServeInput>();
    CLI::App* serve = app.add_subcommand(
        "serve", "The classroom page: these commands in a browser, on a local web server (until Ctrl-C)");
    serve->add_option("--host", input->host, "Address to listen on (127.0.0.1: this machine only)")
        ->type_name("H");
    serve->add_option("--port", input->port, "Port to listen on (8080; 0: any free port)")->type_name("P");
    return {serve, [input](TextOutput& out, std::FILE* err) {
                ServeRequest request;
                try {
                    request = read_serve_request(*input);
                } catch (const RequestFailure& failure) {
                    return usage_error(err, failure.error);
                }
                return serve_classroom(request, out, err);
            }};
}

}  // namespace varnoke::plan
