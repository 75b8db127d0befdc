#include "plan/serve/classroom.hpp"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "plan/serve/api_endpoints.hpp"
#include "plan/output/program_message.hpp"
#include "plan/serve/classroom_page.hpp"
#include "plan/serve/classroom_server.hpp"
#include "plan/output/exit_status.hpp"

namespace varnoke::plan {

int serve_classroom(const ServeRequest& request, TextOutput& out, std::FILE* err) {
    // The signals that stop the server are taken by one thread that waits
    // for them; every other thread, the server's own included, has them
    // blocked, so the stop runs as ordinary code and not in a handler. (The
    // processes that compute the answers start with no signal blocked.)
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);
    struct RestoreMask {
        const sigset_t& mask;
        ~RestoreMask() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};

    ServerLimits limits;
    limits.log_descriptor = request.quiet ? -1 : fileno(err);
    ClassroomServer server(classroom_page(), api_endpoints(), limits);
    const int port = server.bind(request.host, request.port);
    if (port < 0) {
        print_message(err, "cannot listen on %s port %d: %s", request.host.c_str(), request.port,
                      server.bind_problem().c_str());
        return EXIT_FAILED;
    }
    out.print("Serving the classroom page at %s\n", server_url(server.address(), port).c_str());
    out.put("Open it in a browser; stop with Ctrl-C.\n");
    // Without the address the server is of no use: the write error is the
    // one message (the command line's own, after this returns).
    if (!out.finish()) return EXIT_FAILED;
    if (!server.loopback()) {
        print_message(err,
                      "warning: listening on %s: every machine that can reach this one can use the server",
                      server.address().c_str());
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
    if (!served) {
        print_message(err, "the server stopped unexpectedly");
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace varnoke::plan
