// A picture written into the file the user named (--svg and its kin, every
// command): 0, or EXIT_FAILED with a message when the file cannot be written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

int write_picture_file(const std::string& file, std::FILE* err,
                       const std::function<void(TextOutput&)>& write);

}  // namespace varnoke::plan
