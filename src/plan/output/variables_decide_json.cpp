#include "plan/output/variables_decide_json.hpp"

#include <cmath>
#include <cstdio>

#include "plan/output/percent_text.hpp"
#include "plan/output/variables_json_shapes.hpp"
#include "plan/output/variables_setting_text.hpp"

namespace varnoke::plan {

namespace {

std::string percent_of(double fraction) {
    return percent_text(100.0 * fraction) + " %";
}

}  // namespace

std::string decision_reason(const VariablesDecideRequest& request, const VariablesDecision& result) {
    const exact::LotDecision& d = result.decision;
    if (request.criterion.rule == exact::LotRule::k_method) {
        const bool lower = request.limits.lower.has_value();
        return std::string(lower ? "Q_L = " : "Q_U = ") + index_text(lower ? d.q_lower : d.q_upper) +
               (d.index_met ? " >= " : " < ") + "k = " + short_number(request.criterion.k);
    }
    const exact::TwoLimitRule& m = request.criterion.m;
    const bool two = request.limits.lower && request.limits.upper;
    const std::string sum = two ? "p^L + p^U = " : request.limits.lower ? "p^L = " : "p^U = ";
    if (m.lower < 1.0 && !d.lower_met)
        return "p^L = " + percent_of(d.p_lower) + " > M_L = " + percent_of(m.lower);
    if (m.upper < 1.0 && !d.upper_met)
        return "p^U = " + percent_of(d.p_upper) + " > M_U = " + percent_of(m.upper);
    return sum + percent_of(d.p_total) + (d.total_met ? " <= " : " > ") + "M = " + percent_of(m.total);
}

nlohmann::ordered_json variables_decide_document(const VariablesDecideRequest& request,
                                                 const VariablesDecision& result) {
    const exact::LotDecision& d = result.decision;
    const VariablesPlanEntry& plan = request.plan;
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["sigma"] = request.setting.sigma == exact::Sigma::known ? "known" : "unknown";
    if (request.sigma_value) document["sigma_value"] = *request.sigma_value;
    document["limits"] = {
        {"lower", request.limits.lower ? nlohmann::ordered_json(*request.limits.lower) : nullptr},
        {"upper", request.limits.upper ? nlohmann::ordered_json(*request.limits.upper) : nullptr}};
    nlohmann::ordered_json plan_json = {{"label", plan.label}, {"n", plan.oc.plan.n}};
    if (plan.m_lower) {
        plan_json["k"] = nullptr;
        plan_json["m_lower"] = 100.0 * *plan.m_lower;
        plan_json["m_upper"] = 100.0 * *plan.m_upper;
    } else {
        plan_json["k"] = plan.oc.plan.k;
        plan_json["m"] = number_or_null(100.0 * plan.m);
    }
    document["plan"] = std::move(plan_json);
    document["rule"] = request.criterion.rule == exact::LotRule::k_method ? "k-method" : "M-method";
    document["n"] = result.lot.n;
    document["mean"] = result.lot.mean;
    document["sd"] = result.lot.sd ? number_or_null(*result.lot.sd) : nlohmann::ordered_json(nullptr);
    document["q_lower"] = number_or_null(d.q_lower);
    document["q_upper"] = number_or_null(d.q_upper);
    document["p_lower"] = number_or_null(100.0 * d.p_lower);
    document["p_upper"] = number_or_null(100.0 * d.p_upper);
    document["p_total"] = number_or_null(100.0 * d.p_total);
    const exact::TwoLimitRule& m = request.criterion.m;
    if (request.criterion.rule == exact::LotRule::m_method) {
        document["m"] = 100.0 * m.total;
        if (m.lower < 1.0) document["m_lower"] = 100.0 * m.lower;
        if (m.upper < 1.0) document["m_upper"] = 100.0 * m.upper;
    } else {
        document["m"] = number_or_null(100.0 * plan.m);
    }
    if (std::isfinite(d.msd)) document["msd"] = d.msd;
    document["decision"] = d.accepted ? "accept" : "reject";
    document["reason"] = decision_reason(request, result);
    if (!result.notes.empty()) document["notes"] = result.notes;
    return document;
}

}  // namespace varnoke::plan
