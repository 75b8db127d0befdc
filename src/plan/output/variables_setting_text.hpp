// The words for a setting of plans by variables in the text outputs: which
// sigma, how many limits, which rule accepts, and where the process sits
// between two limits.
#pragma once

#include <string>

#include "plan/requests/variables_plans.hpp"

namespace varnoke::plan {

// One or two lines, each ending in a line end.
std::string variables_setting_text(const VariablesSetting& setting);

// The plan's M in percent for a table ("9.418"), "-" where it is not defined.
std::string m_text(const VariablesPlanEntry& plan);

// A quality index to six decimals, "infinity" and "-infinity" where a zero
// spread makes it so.
std::string index_text(double q);

}  // namespace varnoke::plan
