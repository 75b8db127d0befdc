// Control bytes that a user typed never reach the terminal raw: every message
// on standard error shows each byte below 0x20, and 0x7F, as "?" (as varnoke
// shows a file name), whatever part of the message echoes them; the JSON
// error documents keep the value as typed, escaped by JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plan/output/json_shapes.hpp"
#include "plan/output/program_message.hpp"
#include "support/companion_run.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::plan {
namespace {

bool has_control_byte(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {  // the line end is the message's own
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

TEST(ControlBytes, MessagesShowThemAsQuestionMarks) {
    const struct {
        std::vector<std::string> args;
        std::string shown;  // the echo as the message gives it
        int status;
    } cases[] = {
        {{"curve", "\x1b]0;title\a", "2"}, "plan ?]0;title? 2: sample size ?]0;title? is not", 2},
        {{"standard", "--lot", "2000", "--aql", "0.65", "--level", "\x1b[31mII"}, "--level ?[31mII: ", 2},
        {{"curve", "50", "2", "--yield", "0.9\x7f\t"}, "--yield 0.9??: ", 2},
        {{"design", "--aql", "1\r", "--uql", "5"}, "--aql 1?: ", 2},
        {{"curve", "50", "2", "--svg", "/nonexistent-directory/\x1b[2J.svg"},
         "cannot write /nonexistent-directory/?[2J.svg: ",
         1},
        {{"plot\x1b[H"}, "plot?[H", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const varnoke::testing::CompanionOutcome o = varnoke::testing::run_companion(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_FALSE(has_control_byte(o.err)) << o.err;
        EXPECT_NE(o.err.find(c.shown), std::string::npos) << o.err;
        EXPECT_EQ(o.err.back(), '\n');
    }
}

TEST(ControlBytes, TheOneRuleForATerminal) {
    EXPECT_EQ(terminal_text(std::string("a\x01\x1f b\x7f\xc3\xa9~", 9)), "a?? b?\xc3\xa9~");
    EXPECT_EQ(terminal_text(""), "");
    varnoke::testing::OutputText err;
    print_message(err.stream(), "%s and %d", "x\ny", 7);
    EXPECT_EQ(err.text(), "varnoke-plan: x?y and 7\n");
    // A long message is written whole.
    varnoke::testing::OutputText long_err;
    const std::string many(10000, 'z');
    print_message(long_err.stream(), "%s", many.c_str());
    EXPECT_EQ(long_err.text(), "varnoke-plan: " + many + "\n");
}

TEST(ControlBytes, JsonErrorsKeepTheValueAsTyped) {
    const RequestError error{"level", "\x1b[31mII", "is not a level"};
    EXPECT_EQ(error_json(error).dump().find('\x1b'), std::string::npos);
    EXPECT_EQ(error_json(error)["error"]["value"], "\x1b[31mII");
}

}  // namespace
}  // namespace varnoke::plan
