#include "plan/output/variables_assess_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "plan/output/percent_text.hpp"
#include "plan/output/variables_setting_text.hpp"

namespace varnoke::plan {

namespace {

void write_judgement(const VariablesPlanEntry& plan, const RiskPoints& risks, const VariablesJudgement& j,
                     const char* indent, TextOutput& out) {
    const std::string at_aql = percent_text(risks.aql_percent) + " %";
    const std::string at_uql = percent_text(risks.uql_percent) + " %";
    const int width = static_cast<int>(std::max(at_aql.size(), at_uql.size()));
    out.print("%sProbability of acceptance at the producer's point %*s: %.6f (at least %.6g: %s)\n", indent,
              width, at_aql.c_str(), j.pa_at_aql, 1.0 - risks.alpha, j.meets_aql ? "met" : "NOT met");
    out.print("%sProbability of acceptance at the consumer's point %*s: %.6f (at most %.6g: %s)\n", indent,
              width, at_uql.c_str(), j.pa_at_uql, risks.beta, j.meets_uql ? "met" : "NOT met");
    out.print("%sExact quality levels of %s: AQL %s %% (Pa = %.6g), IQL %s %%, UQL %s %% (Pa = %.6g)\n",
              indent, plan.label.c_str(), percent_text(j.levels.aql).c_str(), risks.acceptance_yield(),
              percent_text(j.levels.iql).c_str(), percent_text(j.levels.uql).c_str(),
              1.0 - risks.rejection_yield());
    if (j.msd_over_range) out.print("%sMSD: %.6f (U - L)\n", indent, *j.msd_over_range);
}

std::string plan_line(const VariablesPlanEntry& plan) {
    std::string line = "Plan " + plan.label;
    if (plan.m_lower) return line + " (separate M's)";
    if (plan.by_m) return line + " (k = " + short_number(plan.oc.plan.k) + ")";
    return line + " (M = " + m_text(plan) + " %)";
}

// As assess says it of an attribute plan: the point missed, if one is.
const char* verdict(const VariablesJudgement& j) {
    if (j.meets_aql && j.meets_uql) return "The plan meets both points.";
    if (j.meets_aql) return "The plan does not meet the consumer's point.";
    if (j.meets_uql) return "The plan does not meet the producer's point.";
    return "The plan meets neither point.";
}

}  // namespace

void write_variables_assess_text(const VariablesAssessRequest& request, const VariablesJudgement& judgement,
                                 TextOutput& out) {
    out.put(variables_setting_text(request.setting));
    out.print("%s\n", plan_line(request.plan).c_str());
    write_judgement(request.plan, request.risks, judgement, "", out);
    out.print("\n%s\n", verdict(judgement));
}

void write_variables_design_text(const VariablesDesignRequest& request, const VariablesDesignResult& result,
                                 TextOutput& out) {
    out.put(variables_setting_text(request.setting));
    const exact::VariablesDesign& d = result.design;
    const VariablesPlanEntry& plan = *result.plan;
    out.print("Smallest plan: n = %lld, k = %.6f (M = %s %%)\n", static_cast<long long>(d.plan.n), d.plan.k,
              m_text(plan).c_str());
    out.print("Every k from %.6f to %.6f meets both points with n = %lld", d.k_low, d.k_high,
              static_cast<long long>(d.plan.n));
    if (std::isfinite(d.m_low) && std::isfinite(d.m_high))
        out.print(" (M from %s %% to %s %%)", percent_text(100.0 * d.m_low).c_str(),
                  percent_text(100.0 * d.m_high).c_str());
    out.put(
        ";\nthe k given is the largest: Pa at the producer's point is 1 - alpha, and the consumer's risk "
        "the\n"
        "smallest this n allows.\n");
    write_judgement(plan, request.risks, result.judgement, "", out);
    const exact::FormulaPlan& f = result.formula;
    out.print("\nThe textbook formulas: n = ((z_alpha + z_beta)/(z_p1 - z_p2))^2");
    if (request.setting.sigma == exact::Sigma::unknown) out.put(" (1 + k^2/2)");
    out.print(" = %.4f, k = %.6f\n", f.n_raw, f.k);
    if (!result.formula_plan) {
        out.print("That n is beyond the largest sample by variables (%lld).\n",
                  static_cast<long long>(exact::MAX_VARIABLES_SAMPLE));
        return;
    }
    out.print("Formula plan: n = %lld, k = %.6f, exact:\n", static_cast<long long>(f.n), f.k);
    write_judgement(*result.formula_plan, request.risks, *result.formula_judgement, "  ", out);
}

}  // namespace varnoke::plan
