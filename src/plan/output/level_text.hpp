// A level as the text output prints it: the percent with the decimals it
// needs, the D it stands for in a lot, and what varnoke prints where its
// three decimals differ: "0.007640 (varnoke prints 0.074)".
#pragma once

#include <optional>
#include <string>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

// `unit` follows the number (" %" in a sentence; empty in a table whose
// heading gives it).
std::string level_text(double exact_percent, const std::optional<double>& varnoke_percent,
                       const exact::Model& model, const char* unit = "");

// "(varnoke prints 0.074)" where varnoke's three decimals differ from the
// exact level's, else empty.
std::string varnoke_note(double exact_percent, double printed_by_varnoke);

}  // namespace varnoke::plan
