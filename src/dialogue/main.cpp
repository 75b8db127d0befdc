#include <cstdio>
#include <cstring>

#include "dialogue/program.hpp"
#include "dialogue/standard_output.hpp"

#ifndef VARNOKE_VERSION
#error "VARNOKE_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* USAGE_LINE = "usage: varnoke [--help | --version]";

constexpr const char* HELP =
    "usage: varnoke [--help | --version]\n"
    "\n"
    "varnoke evaluates single-stage binomial acceptance-sampling plans: for each\n"
    "plan (sample size n, accept number ac, yield fraction 1 - alpha) it prints the\n"
    "acceptable and rejectable percent nonconforming and the AQL, IQL and UQL.\n"
    "\n"
    "Started without arguments it asks its questions on the console. Answer K to\n"
    "the first to type the plans at the keyboard, or B to read them from a batch\n"
    "file NAME.inp, one answer a line. The results go to the console and to a\n"
    "report file (varnoke.out, or NAME.out).\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The manual: man varnoke. OC curves, design and assessment of plans: varnoke-plan.\n";

// The arguments, read before the dialogue starts: a status to end with, or
// -1 to start the dialogue (no arguments at all).
int answer_arguments(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(HELP, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("varnoke " VARNOKE_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    std::fprintf(stderr, "varnoke: %s: unknown argument (%s)\n", argv[1], USAGE_LINE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answer_arguments(argc, argv); status >= 0) return status;
    // The console buffers its output itself, in large pieces; a second
    // buffer in the C library would only copy it once more.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int write_error = 0;
    const int status = varnoke::dialogue::run_program(stdin, stdout, &write_error);
    return varnoke::dialogue::close_standard_output(status, write_error);
}
