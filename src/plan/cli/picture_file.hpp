// A picture written into the file its option names: opened so that it
// never takes a standard descriptor, every write checked, and a failure
// said in one line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

// Writes `write`'s picture into `file`: EXIT_OK, or EXIT_FAILED with
// "varnoke-plan: cannot write FILE: reason" on `err`.
int draw_picture(const std::string& file, std::FILE* err, const std::function<void(TextOutput&)>& write);

}  // namespace varnoke::plan
