#include "plan/serve/classroom.hpp"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "plan/serve/api_endpoints.hpp"
#include "plan/output/program_message.hpp"
#include "plan/serve/classroom_page.hpp"
#include "plan/serve/classroom_server.hpp"
#include "plan/output/exit_status.hpp"

namespace varnoke::plan {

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
        return EXIT_FAILED;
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
        return EXIT_FAILED;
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
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace varnoke::plan
