// The user's console: the process's standard input and output in the
// program, any pair of streams in the tests and the fuzzers. Every text for
// the user is printed here; the two start-up answers are typed here.
#pragma once

#include <cstdio>

#include "numerics/status.hpp"

namespace varnoke {

// Longest console line kept by read_console_line, without its terminator.
inline constexpr int CONSOLE_LINE_MAX = 255;

struct Console {
    Console(std::FILE* in_, std::FILE* out_) : in(in_), out(out_) {}

    void print(const char* text) {
        if (std::fputs(text, out) == EOF) note_write_error();
    }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void flush() {
        if (std::fflush(out) != 0) note_write_error();
    }
    // The numerics' messages, in place: without line ends, as they stand
    // between the lines before and after them.
    void show_messages(const NumericsStatus& status);

    // Keeps the reason of the first output that failed: the run goes on, and
    // its end reports it.
    void note_write_error();

    std::FILE* in;
    std::FILE* out;
    int write_error = 0;  // errno of the first failed output, 0 while none failed
    char line[CONSOLE_LINE_MAX + 1] = {};  // the last line that read_console_line read
};

// Reads one whole line from the console into console.line, without its line
// end. The first CONSOLE_LINE_MAX characters are kept and the rest of the
// line is dropped. Flushes the console output first so that the question is
// visible. Returns false when the console input has ended and no line was read.
bool read_console_line(Console& console);

}  // namespace varnoke
