#include "plan/output/variables_json_shapes.hpp"

#include <cmath>

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

nlohmann::ordered_json number_or_null(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

void add_variables_setting_json(nlohmann::ordered_json& document, const VariablesSetting& setting) {
    document["sigma"] = setting.sigma == exact::Sigma::known ? "known" : "unknown";
    document["limits"] = setting.two_limits ? 2 : 1;
    if (setting.two_limits) document["split"] = setting.split;
}

void add_variables_risk_json(nlohmann::ordered_json& document, const RiskPoints& risks) {
    document["yield"] = risks.yield ? nlohmann::ordered_json(*risks.yield) : nlohmann::ordered_json(nullptr);
    document["alpha"] = risks.alpha;
    document["beta"] = risks.beta;
    document["aql"] = risks.aql_percent;
    document["uql"] = risks.uql_percent;
}

nlohmann::ordered_json variables_plan_json(const VariablesPlanEntry& plan, const PercentLevels& levels,
                                           const std::optional<double>& msd_over_range) {
    nlohmann::ordered_json entry = {{"label", plan.label}, {"n", plan.oc.plan.n}};
    if (plan.m_lower) {
        entry["k"] = nullptr;
        entry["m"] = nullptr;
        entry["m_lower"] = 100.0 * *plan.m_lower;
        entry["m_upper"] = 100.0 * *plan.m_upper;
    } else {
        entry["k"] = plan.oc.plan.k;
        entry["m"] = number_or_null(100.0 * plan.m);
    }
    entry["levels"] = levels_json(levels);
    if (msd_over_range) entry["msd_over_range"] = number_or_null(*msd_over_range);
    return entry;
}

}  // namespace varnoke::plan
