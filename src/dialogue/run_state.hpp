// What one run of the dialogue owns from start-up to its end: the console,
// the source of the answers and the report. The plan being asked for belongs
// to the plan dialogue alone.
#pragma once

#include "dialogue/answer_reading.hpp"
#include "dialogue/console.hpp"
#include "dialogue/report.hpp"

namespace varnoke::dialogue {

struct RunState {
    RunState(std::FILE* console_in, std::FILE* console_out) : console(console_in, console_out) {}

    Console console;
    AnswerSource answers{console};
    Report report;
};

}  // namespace varnoke::dialogue
