// The parts of the variables commands' JSON documents that more than one
// shares: the setting, the risk points, a plan by variables with its M and
// levels, and a number that may be undefined (null).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "plan/commands/evaluation.hpp"
#include "plan/requests/risk_points.hpp"
#include "plan/requests/variables_plans.hpp"

namespace varnoke::plan {

// The number, or null where it is NaN or infinite.
nlohmann::ordered_json number_or_null(double value);

// "sigma": "known"|"unknown", "limits": 1|2, and with two limits "split".
void add_variables_setting_json(nlohmann::ordered_json& document, const VariablesSetting& setting);

// "yield" (null when the risks were given apart), "alpha", "beta", "aql", "uql".
void add_variables_risk_json(nlohmann::ordered_json& document, const RiskPoints& risks);

// {"label", "n", "k", "m"} (M in percent; with separate M's "k" and "m" are
// null and "m_lower", "m_upper" given), "levels", and "msd_over_range"
// with two limits.
nlohmann::ordered_json variables_plan_json(const VariablesPlanEntry& plan, const PercentLevels& levels,
                                           const std::optional<double>& msd_over_range);

}  // namespace varnoke::plan
