#include "plan/cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/program_message.hpp"

#ifndef VARNOKE_VERSION
#error "VARNOKE_VERSION must be defined by the build"
#endif

namespace varnoke::plan {

int run_command_line(int argc, const char* const* argv, TextOutput& out, std::FILE* err) {
    CLI::App app{
        "OC curves, levels, assessment and design of single and multiple-stage attribute sampling plans, "
        "binomial, hypergeometric (a lot of N units) or Poisson; the standard scheme, special plans, "
        "Bayesian sampling and plans by variables.",
        PROGRAM_NAME};
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + VARNOKE_VERSION);
    app.require_subcommand(0, 1);
    app.footer(
        "Plans: N AC or N/AC (single), n/ac/re+n/ac/re... (several stages, cumulative numbers). "
        "See varnoke-plan(1).");

    const std::vector<Subcommand> subcommands = {
        register_curve(app), register_assess(app),     register_design(app),   register_standard(app),
        register_serve(app), register_sequential(app), register_chain(app),    register_skiplot(app),
        register_csp(app),   register_bayes(app),      register_variables(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.put(app.help());
        return EXIT_OK;
    } catch (const CLI::CallForAllHelp&) {
        out.put(app.help("", CLI::AppFormatMode::All));
        return EXIT_OK;
    } catch (const CLI::CallForVersion& e) {
        out.print("%s\n", e.what());
        return EXIT_OK;
    } catch (const CLI::ParseError& e) {
        return usage_error(err, e.what());
    }
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.app->parsed()) return subcommand.run(out, err);
    }
    return usage_error(err,
                       "a command is required: curve, assess, design, standard, serve, sequential, chain, "
                       "skiplot, csp or bayes");
}

int finish_output(TextOutput& out, std::FILE* stream, std::FILE* err, int status) {
    const bool written = out.finish();
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (written && closed) return status;
    const int reason = !written ? out.error() : (errno != 0 ? errno : EIO);
    print_message(err, "write error: %s", std::strerror(reason));
    return EXIT_FAILED;
}

}  // namespace varnoke::plan
