#include <cstdio>

#include "dialogue/program.hpp"
#include "dialogue/standard_output.hpp"

int main() {
    int write_error = 0;
    const int status = varnoke::run_program(stdin, stdout, &write_error);
    return varnoke::close_standard_output(status, write_error);
}
