// The serve subcommand on the command line, and the hidden command below it
// that computes one of its answers in a process of its own.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/requests/serve_request.hpp"
#include "plan/serve/answer_job.hpp"
#include "plan/serve/answer_worker.hpp"
#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom.hpp"

namespace varnoke::plan {

namespace {

// serve's help, whose usage line does not hint at the hidden command.
class ServeHelp : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = CLI::Formatter::make_usage(app, std::move(name));
        const std::string hint = " [" + get_label("SUBCOMMAND") + "]";
        const std::size_t at = usage.find(hint);
        if (at != std::string::npos) usage.erase(at, hint.size());
        return usage;
    }
};

}  // namespace

Subcommand register_serve(CLI::App& app) {
    auto input = std::make_shared<ServeInput>();
    CLI::App* serve = app.add_subcommand(
        "serve", "The classroom page: these commands in a browser, on a local web server (until Ctrl-C)");
    serve->add_option("--host", input->host, "Address to listen on (127.0.0.1: this machine only)")
        ->type_name("H");
    serve->add_option("--port", input->port, "Port to listen on (8080; 0: any free port)")->type_name("P");
    serve->add_flag("--quiet", input->quiet, "No line on standard error for each request");
    // `serve answer-worker`: the process that computes one answer, started
    // by the server only (bounded_answer.hpp); not in the help.
    CLI::App* worker = serve->add_subcommand(ANSWER_WORKER_COMMAND, "");
    worker->group("");
    serve->formatter(std::make_shared<ServeHelp>());
    return {serve, [input, worker](TextOutput& out, std::FILE* err) {
                if (worker->parsed()) return run_answer_worker(api_endpoints(), 0, 1);
                Checked<ServeRequest> checked = check_serve(*input);
                if (const RequestError* error = std::get_if<RequestError>(&checked))
                    return usage_error(err, *error);
                return serve_classroom(std::get<ServeRequest>(checked), out, err);
            }};
}

}  // namespace varnoke::plan
