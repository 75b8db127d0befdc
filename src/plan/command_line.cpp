#include "plan/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "plan/subcommand.hpp"
#include "plan/program_message.hpp"

#ifndef VARNOKE_VERSION
#error "VARNOKE_VERSION must be defined by the build"
#endif

namespace varnoke::plan {

int usage_error(std::FILE* err, const std::string& message) {
    print_message(err, "%s (try --help)", message.c_str());
    return EXIT_USAGE;
}

int usage_error(std::FILE* err, const RequestError& error) {
    return usage_error(err, command_line_message(error));
}

void print_notes(std::FILE* err, const NumericsNotes& notes) {
    for (const std::string& note : notes)
        print_message(err, "%s", note.c_str());
}

int run_command_line(int argc, const char* const* argv, TextOutput& out, std::FILE* err) {
    CLI::App app{
        "OC curves, levels, assessment and design of single and multiple-stage attribute sampling plans, "
        "binomial, hypergeometric (a lot of N units) or Poisson.",
        PROGRAM_NAME};
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + VARNOKE_VERSION);
    app.require_subcommand(0, 1);
    app.footer(
        "Plans: N AC or N/AC (single), n/ac/re+n/ac/re... (several stages, cumulative numbers). "
        "See varnoke-plan(1).");

    const std::vector<Subcommand> subcommands = {register_curve(app), register_assess(app),
                                                 register_design(app), register_standard(app),
                                                 register_serve(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.put(app.help());
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out.put(app.help("", CLI::AppFormatMode::All));
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out.print("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        return usage_error(err, e.what());
    }
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.app->parsed()) return subcommand.run(out, err);
    }
    return usage_error(err, "a command is required: curve, assess, design, standard or serve");
}

int close_standard_output(TextOutput& out, std::FILE* stream, std::FILE* err, int status) {
    const bool written = out.finish();
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (written && closed) return status;
    const int reason = !written ? out.error() : (errno != 0 ? errno : EIO);
    print_message(err, "write error: %s", std::strerror(reason));
    return RUN_FAILURE;
}

}  // namespace varnoke::plan
