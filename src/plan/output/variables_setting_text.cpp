#include "plan/output/variables_setting_text.hpp"

#include <cmath>
#include <cstdio>

#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

std::string variables_setting_text(const VariablesSetting& setting) {
    const bool known = setting.sigma == exact::Sigma::known;
    const std::string spread = known ? "sigma" : "s";
    std::string text =
        known ? "Plans by variables, sigma known.\n"
              : "Plans by variables, sigma unknown (estimated by the sample standard deviation s, with n - 1 "
                "degrees of freedom).\n";
    if (!setting.two_limits) {
        text += "One limit: accept when Q = (U - mean)/" + spread + ", or (mean - L)/" + spread +
                ", is at least k.";
        if (setting.m_percent) text += " A plan n with --m is the plan whose M is M (the same OC).";
        return text + "\n";
    }
    text += "Two limits, the M-method: ";
    if (setting.m_lower_percent) {
        text += "accept when p^L <= M_L, p^U <= M_U and p^L + p^U <= the larger M";
    } else {
        text += "accept when p^L + p^U <= M, the estimates of the fractions below L and above U";
    }
    text += ".\nThe process ";
    if (setting.split == CENTRED_SPLIT) {
        text += "centred between the limits: half of its nonconforming fraction above U";
    } else {
        text += "with " + short_number(100.0 * setting.split) + " % of its nonconforming fraction above U";
    }
    return text + ".\n";
}

std::string m_text(const VariablesPlanEntry& plan) {
    if (plan.m_lower) return percent_text(100.0 * *plan.m_lower) + "/" + percent_text(100.0 * *plan.m_upper);
    if (!std::isfinite(plan.m)) return "-";
    return percent_text(100.0 * plan.m);
}

std::string index_text(double q) {
    if (std::isinf(q)) return q > 0.0 ? "infinity" : "-infinity";
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", q);
    return text;
}

}  // namespace varnoke::plan
