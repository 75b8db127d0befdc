// The serve subcommand on the command line, and the hidden command that
// computes one of its answers in a process of its own.
#include <CLI/CLI.hpp>
#include <memory>

#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/requests/serve_request.hpp"
#include "plan/serve/answer_job.hpp"
#include "plan/serve/answer_worker.hpp"
#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom.hpp"

namespace varnoke::plan {

Subcommand register_serve(CLI::App& app) {
    auto input = std::make_shared<ServeInput>();
    CLI::App* serve = app.add_subcommand(
        "serve", "The classroom page: these commands in a browser, on a local web server (until Ctrl-C)");
    serve->add_option("--host", input->host, "Address to listen on (127.0.0.1: this machine only)")
        ->type_name("H");
    serve->add_option("--port", input->port, "Port to listen on (8080; 0: any free port)")->type_name("P");
    serve->add_flag("--quiet", input->quiet, "No line on standard error for each request");
    return {serve, [input](TextOutput& out, std::FILE* err) {
                Checked<ServeRequest> checked = check_serve(*input);
                if (const RequestError* error = std::get_if<RequestError>(&checked))
                    return usage_error(err, *error);
                return serve_classroom(std::get<ServeRequest>(checked), out, err);
            }};
}

// Started by the server only (bounded_answer.hpp): not in the help.
Subcommand register_answer_worker(CLI::App& app) {
    CLI::App* worker = app.add_subcommand(ANSWER_WORKER_COMMAND, "");
    worker->group("");
    return {worker, [](TextOutput&, std::FILE*) { return run_answer_worker(api_endpoints(), 0, 1); }};
}

}  // namespace varnoke::plan
