#include <cstdio>

#include "dialogue/program.hpp"
#include "dialogue/standard_output.hpp"

int main() {
    // The console buffers its output itself, in large pieces; a second
    // buffer in the C library would only copy it once more.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int write_error = 0;
    const int status = varnoke::dialogue::run_program(stdin, stdout, &write_error);
    return varnoke::dialogue::close_standard_output(status, write_error);
}
