#include "plan/commands/variables_standard.hpp"

#include <cstdio>

#include "numerics/exact/variables/mvu_estimate.hpp"
#include "numerics/exact/variables/two_limits.hpp"
#include "numerics/exact/variables/variables_levels.hpp"

namespace varnoke::plan {

namespace {

using standard::VariablesInspection;

exact::Sigma sigma_of(standard::VariablesSigma sigma) {
    return sigma == standard::VariablesSigma::known ? exact::Sigma::known : exact::Sigma::unknown;
}

std::optional<JudgedVariablesPlan> judge(const VariablesStandardRequest& request,
                                         VariablesInspection inspection) {
    const std::optional<std::size_t> column =
        standard::variables_aql_column(request.edition, request.sigma, inspection, request.aql);
    if (!column) return std::nullopt;
    const std::optional<standard::VariablesStandardPlan> plan = standard::look_up_variables(
        {request.edition, request.lot, request.level, *column, inspection, request.sigma});
    if (!plan || (!plan->k && !plan->m_percent)) return std::nullopt;
    JudgedVariablesPlan j;
    j.plan = *plan;
    j.inspection = inspection;
    const exact::Sigma sigma = sigma_of(request.sigma);
    if (plan->k) {
        j.k = *plan->k;
    } else {
        j.k = exact::index_of_estimate(*plan->m_percent / 100.0, plan->n, sigma);
        j.k_computed = true;
    }
    if (plan->m_percent) {
        j.m_percent = *plan->m_percent;
    } else {
        j.m_percent = 100.0 * exact::maximum_fraction({plan->n, j.k, sigma});
        j.m_computed = true;
    }
    // Form 2 with one limit: accepted when the estimate is at most M, that is
    // when Q is at least the k whose estimate is M.
    const bool by_m = request.form == standard::VariablesForm::m && !j.m_computed;
    const double k_judged =
        by_m && !j.k_computed ? exact::index_of_estimate(j.m_percent / 100.0, plan->n, sigma) : j.k;
    const exact::VariablesPlan judged{plan->n, k_judged, sigma};
    if (request.limits == 2) {
        const exact::TwoLimitRule rule = exact::single_m_rule(j.m_percent / 100.0);
        j.oc = exact::two_limit_oc(judged, rule, VARIABLES_STANDARD_UPPER_SHARE);
        j.msd = exact::maximum_standard_deviation(plan->n, sigma, rule);
    } else {
        j.oc = exact::VariablesOc{};
        j.oc.plan = judged;
    }
    const exact::VariablesLevels levels = exact::variables_levels(j.oc, request.yield, request.yield);
    j.levels = PercentLevels{100.0 * levels.aql.p, 100.0 * levels.iql.p, 100.0 * levels.uql.p};
    j.pa_at_aql = exact::acceptance_probability(j.oc, request.aql / 100.0);
    return j;
}

}  // namespace

std::optional<std::vector<JudgedVariablesPlan>> judge_variables_standard(
    const VariablesStandardRequest& request) {
    std::vector<VariablesInspection> inspections = {request.inspection};
    if (request.scheme) {
        inspections.clear();
        for (const VariablesInspection i :
             {VariablesInspection::normal, VariablesInspection::tightened, VariablesInspection::reduced})
            if (standard::has_variables_plans(request.edition, request.sigma, i)) inspections.push_back(i);
    }
    std::vector<JudgedVariablesPlan> judged;
    for (const VariablesInspection i : inspections) {
        std::optional<JudgedVariablesPlan> j = judge(request, i);
        if (!j) return std::nullopt;
        judged.push_back(std::move(*j));
    }
    return judged;
}

std::string variables_constant_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 1.0 ? "%.2f" : "%.3f", value);
    return text;
}

std::string variables_plan_arguments(const VariablesStandardRequest& request,
                                     const JudgedVariablesPlan& plan) {
    // Printed constants as the table prints them, computed ones to ten digits.
    const auto constant = [](double value, bool computed) {
        if (!computed) return variables_constant_text(value);
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", value);
        return std::string(text);
    };
    // By M the plan is written n alone, its k found from M.
    const bool by_m = request.form == standard::VariablesForm::m;
    std::string out = std::to_string(plan.plan.n);
    // Appended piece by piece: a string concatenated onto a literal sets off
    // a false -Wrestrict of g++ 12 in the optimised build.
    if (!by_m) {
        out += ',';
        out += constant(plan.k, plan.k_computed);
    }
    if (request.sigma == standard::VariablesSigma::known) out += " --known-sigma";
    if (request.limits == 2) out += " --limits 2";
    if (by_m) {
        out += " --m ";
        out += constant(plan.m_percent, plan.m_computed);
    }
    return out;
}

}  // namespace varnoke::plan
