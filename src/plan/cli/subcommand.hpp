// How a subcommand joins the command line: it adds itself and its options to
// the application and hands back what runs it once the line is parsed. The
// runner checks the values (through the command's own check, which needs no
// command line), computes, writes its results to `out` and its messages to
// `err`, and returns the exit status.
#pragma once

#include <cstdio>
#include <functional>

#include "plan/output/text_output.hpp"

namespace CLI {
class App;
}

namespace varnoke::plan {

struct Subcommand {
    CLI::App* app = nullptr;
    std::function<int(TextOutput& out, std::FILE* err)> run;
};

Subcommand register_curve(CLI::App& app);
Subcommand register_assess(CLI::App& app);
Subcommand register_design(CLI::App& app);
Subcommand register_standard(CLI::App& app);
Subcommand register_serve(CLI::App& app);
Subcommand register_sequential(CLI::App& app);
Subcommand register_chain(CLI::App& app);
Subcommand register_skiplot(CLI::App& app);
Subcommand register_csp(CLI::App& app);
Subcommand register_bayes(CLI::App& app);
Subcommand register_variables(CLI::App& app);

}  // namespace varnoke::plan
