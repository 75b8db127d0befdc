#include <cstdio>

#include "program.hpp"

int main() {
    return varnoke::run_program(stdin, stdout);
}
