#include "plan/commands/variables_assess.hpp"

#include <cstdio>

#include "numerics/exact/variables/mvu_estimate.hpp"
#include "plan/commands/variables_evaluation.hpp"

namespace varnoke::plan {

namespace {

// A designed plan is labelled with its k to six decimals: "n=44, k=1.310942".
VariablesPlanEntry entry_of(const exact::VariablesOc& oc) {
    VariablesPlanEntry entry;
    char k[40];
    std::snprintf(k, sizeof k, "%.6f", oc.plan.k);
    entry.label = "n=" + std::to_string(oc.plan.n) + ", k=" + k;
    entry.oc = oc;
    entry.m = exact::maximum_fraction(oc.plan);
    return entry;
}

}  // namespace

VariablesJudgement judge_variables(const exact::VariablesOc& oc, const RiskPoints& risks) {
    VariablesJudgement j;
    j.pa_at_aql = variables_pa(oc, risks.aql_percent);
    j.pa_at_uql = variables_pa(oc, risks.uql_percent);
    j.meets_aql = j.pa_at_aql >= 1.0 - risks.alpha;
    j.meets_uql = j.pa_at_uql <= risks.beta;
    j.levels = variables_percent_levels(oc, risks.acceptance_yield(), risks.rejection_yield());
    j.msd_over_range = variables_msd_over_range(oc);
    return j;
}

exact::VariablesDesignProblem variables_design_problem(const VariablesDesignRequest& request) {
    exact::VariablesDesignProblem problem;
    problem.p1 = request.risks.aql_percent / 100.0;
    problem.p2 = request.risks.uql_percent / 100.0;
    problem.alpha = request.risks.alpha;
    problem.beta = request.risks.beta;
    problem.sigma = request.setting.sigma;
    problem.two_limits = request.setting.two_limits;
    problem.upper_share = request.setting.split;
    return problem;
}

VariablesDesignResult design_variables(const VariablesDesignRequest& request) {
    const exact::VariablesDesignProblem problem = variables_design_problem(request);
    VariablesDesignResult result;
    result.design = exact::design_variables_plan(problem);
    if (result.design.status == exact::SearchStatus::found) {
        result.plan = entry_of(exact::design_oc(problem, result.design.plan.n, result.design.plan.k));
        result.judgement = judge_variables(result.plan->oc, request.risks);
    }
    result.formula = exact::formula_plan(problem);
    if (result.formula.n > 0) {
        result.formula_plan = entry_of(exact::design_oc(problem, result.formula.n, result.formula.k));
        result.formula_judgement = judge_variables(result.formula_plan->oc, request.risks);
    }
    return result;
}

}  // namespace varnoke::plan
