// A note of the standard's tables as the text prints it: its words wrapped
// after a two-blank indent, as a terminal of 88 columns shows them.
#pragma once

#include <string>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_note(const std::string& note, TextOutput& out);

}  // namespace varnoke::plan
