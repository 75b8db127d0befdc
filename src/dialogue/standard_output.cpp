#include "dialogue/standard_output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnoke::dialogue {

int close_standard_output(int status, int write_error) {
    const bool failed_before = write_error != 0 || std::ferror(stdout) != 0;
    errno = 0;
    // A descriptor that was closed from the start and never written to is no
    // loss; the program always writes, so this only keeps the rule exact.
    const bool close_failed = std::fclose(stdout) != 0 && errno != EBADF;
    if (!failed_before && !close_failed) return status;
    const int reason = write_error != 0 ? write_error : errno;
    if (reason != 0) {
        std::fprintf(stderr, "varnoke: write error: %s\n", std::strerror(reason));
    } else {
        std::fputs("varnoke: write error\n", stderr);
    }
    return 1;
}

}  // namespace varnoke::dialogue
