// A whole run driven in memory, as the fuzzers drive it: the console streams
// are parameters, and the end of the answers ends the run.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/program.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::dialogue {
namespace {

using testing::InputBytes;
using testing::OutputText;

const std::string EXIT_MESSAGE = "\n\nExiting VARNOKE...\n\n";

struct EndCase {
    const char* input;
    const char* last_question;  // the console text just before the exit message
};

TEST(RunProgram, EndOfInputDuringStartUpEndsTheRunWithStatusOne) {
    const EndCase cases[] = {
        {"", "\n\n\tPress the   K   or   B   key now --> "},
        {"x\n", "\r\tENTER either K  or  B  ...Try Again --> "},
        {"b\n", "\n\n\tSpecify filename of Batch Input File [varnoke] : "},
        {"k\n", "\n\n\tSpecify filename to save primary VARNOKE Output [varnoke] : "},
    };
    for (const EndCase& c : cases) {
        InputBytes console_in(c.input);
        OutputText console_out;
        EXPECT_EQ(dialogue::run_program(console_in.stream(), console_out.stream()), 1)
            << "input \"" << c.input << '"';
        const std::string text = console_out.text();
        EXPECT_TRUE(text.ends_with(std::string(c.last_question) + EXIT_MESSAGE))
            << "input \"" << c.input << '"';
    }
}

}  // namespace
}  // namespace varnoke::dialogue
