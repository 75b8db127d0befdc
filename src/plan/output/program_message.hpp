// The program's name and its messages on standard error, each one line that
// begins with the name: "varnoke-plan: <message>".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace varnoke::plan {

inline constexpr const char* PROGRAM_NAME = "varnoke-plan";

// `text` as a terminal may be shown it: each control byte (below 0x20, and
// 0x7F) as "?", so that what a user typed (an option's value, a file name)
// cannot drive the terminal when a message echoes it; other bytes as they
// are. The JSON documents keep values as typed: JSON escapes them.
std::string terminal_text(std::string_view text);

// Writes "varnoke-plan: ", the printf-formatted message with its control
// bytes shown as terminal_text shows them, and a line end.
[[gnu::format(printf, 2, 3)]] void print_message(std::FILE* err, const char* format, ...);

}  // namespace varnoke::plan
