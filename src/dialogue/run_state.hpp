// The state of one run of the dialogue, passed by reference through every
// dialogue routine.
#pragma once

#include <cstdint>
#include <cstdio>

namespace varnoke {

struct RunState {
    // The console: the process's standard input and output in the program,
    // any pair of streams in the tests and the fuzzers.
    std::FILE* console_in = nullptr;
    std::FILE* console_out = nullptr;

    std::FILE* answer_stream = nullptr;  // console_in, or the batch input file
    std::FILE* report_file = nullptr;    // none when no report file could be opened

    char line[256] = {};     // the most recent answer line
    char inp_name[13] = {};  // base name of at most 8 characters + ".inp"
    char out_name[13] = {};  // base name of at most 8 characters + ".out"
    char mode = '\0';        // 'K' keyboard or 'B' batch input file

    std::int32_t n = 0;   // sample size
    std::int32_t ac = 0;  // accept number
    std::int32_t rj = 0;  // reject number, always ac + 1
    double yield_fraction = 0.0;
    double alpha = 0.0;          // 1 - yield_fraction
    double quality_level = 0.0;  // the level being reported, in percent
    char reply = '\0';           // answer to the additional-plans question
};

}  // namespace varnoke
