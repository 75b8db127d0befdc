// The user's console: the process's standard input and output in the
// program, any pair of streams in the tests and the fuzzers. Every text for
// the user is printed here; the two start-up answers are typed here.
//
// The output is buffered in large pieces and written out before every read
// from the console, so that each question is visible when it is asked; a
// batch run writes the console only when the buffer is full and at its end.
#pragma once

#include <cstdio>
#include <string_view>

#include "dialogue/output_sink.hpp"

namespace varnoke::dialogue {

// Longest console line kept by read_console_line, without its terminator.
inline constexpr int CONSOLE_LINE_MAX = 255;

struct Console {
    Console(std::FILE* in_, std::FILE* out_) : in(in_), sink(out_) {}

    void print(const char* text) { sink.write(text); }
    void write(std::string_view text) { sink.write(text); }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void flush() { sink.flush(); }

    // The errno of the first output that failed, 0 while none did: the run
    // goes on, and its end reports it.
    int write_error() const { return sink.error(); }

    std::FILE* in;
    OutputSink sink;
    char line[CONSOLE_LINE_MAX + 1] = {};  // the last line that read_console_line read
};

// Reads one whole line from the console into console.line, without its line
// end. The first CONSOLE_LINE_MAX characters are kept and the rest of the
// line is dropped. Flushes the console output first so that the question is
// visible. Returns false when the console input has ended and no line was read.
bool read_console_line(Console& console);

}  // namespace varnoke::dialogue
