#include "plan/output/variables_decide_text.hpp"

#include <cmath>
#include <string>

#include "plan/output/percent_text.hpp"
#include "plan/output/variables_decide_json.hpp"
#include "plan/output/variables_setting_text.hpp"

namespace varnoke::plan {

namespace {

std::string estimate_text(double fraction) {
    return std::isfinite(fraction) ? percent_text(100.0 * fraction) + " %" : std::string("-");
}

}  // namespace

void write_variables_decide_text(const VariablesDecideRequest& request, const VariablesDecision& result,
                                 TextOutput& out) {
    const exact::LotDecision& d = result.decision;
    const bool known = request.setting.sigma == exact::Sigma::known;
    const char* spread = known ? "sigma" : "s";
    out.print("Lot of n = %lld measurements: mean %.6g", static_cast<long long>(result.lot.n),
              result.lot.mean);
    if (result.lot.sd) out.print(", standard deviation s = %.6g", *result.lot.sd);
    out.put('\n');
    if (known) {
        out.print("Sigma known: %.6g (the indices use it%s)\n", *request.sigma_value,
                  result.lot.sd ? "; s is shown, not used" : "");
    } else {
        out.put("Sigma unknown: the indices use s.\n");
    }
    if (request.limits.lower)
        out.print("Lower limit L = %.6g: Q_L = (mean - L)/%s = %s\n", *request.limits.lower, spread,
                  index_text(d.q_lower).c_str());
    if (request.limits.upper)
        out.print("Upper limit U = %.6g: Q_U = (U - mean)/%s = %s\n", *request.limits.upper, spread,
                  index_text(d.q_upper).c_str());
    out.print("Estimated percent nonconforming (minimum-variance unbiased):");
    if (request.limits.lower) out.print(" below L %s,", estimate_text(d.p_lower).c_str());
    if (request.limits.upper) out.print(" above U %s,", estimate_text(d.p_upper).c_str());
    out.print(" total %s\n", estimate_text(d.p_total).c_str());
    const VariablesPlanEntry& plan = request.plan;
    if (request.criterion.rule == exact::LotRule::k_method) {
        out.print("Plan %s (M = %s %%), the k-method: accept when Q >= k\n", plan.label.c_str(),
                  m_text(plan).c_str());
    } else if (plan.m_lower) {
        out.print("Plan %s, the M-method with separate M's\n", plan.label.c_str());
    } else {
        out.print("Plan %s (M = %s %%", plan.label.c_str(),
                  percent_text(100.0 * request.criterion.m.total).c_str());
        if (plan.by_m) out.print(", k = %s", short_number(plan.oc.plan.k).c_str());
        out.put("), the M-method: accept when the estimate is at most M\n");
    }
    if (std::isfinite(d.msd))
        out.print("MSD: %.6g (no lot with %s above it can be accepted; %s is %.6g)\n", d.msd, spread, spread,
                  result.spread);
    for (const std::string& note : result.notes)
        out.print("Note: %s.\n", note.c_str());
    out.print("Decision: %s (%s)\n", d.accepted ? "ACCEPT" : "REJECT",
              decision_reason(request, result).c_str());
}

}  // namespace varnoke::plan
