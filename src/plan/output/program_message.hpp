// The program's name and its messages on standard error, each one line that
// begins with the name: "varnoke-plan: <message>".
#pragma once

#include <cstdio>

namespace varnoke::plan {

inline constexpr const char* PROGRAM_NAME = "varnoke-plan";

// Writes "varnoke-plan: ", the printf-formatted message and a line end.
[[gnu::format(printf, 2, 3)]] void print_message(std::FILE* err, const char* format, ...);

}  // namespace varnoke::plan
