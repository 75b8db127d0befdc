// The variables assess and design commands without their command line: a
// plan by variables judged at a producer's and a consumer's risk point, and
// the design from the two points with the formula plan beside it.
#pragma once

#include <optional>

#include "numerics/exact/variables/variables_design.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/requests/variables_assess_request.hpp"

namespace varnoke::plan {

struct VariablesJudgement {
    double pa_at_aql = 0.0;
    double pa_at_uql = 0.0;
    bool meets_aql = false;                // Pa(P1) >= 1 - alpha
    bool meets_uql = false;                // Pa(P2) <= beta
    PercentLevels levels;                  // at the risks' yields
    std::optional<double> msd_over_range;  // two limits
};

VariablesJudgement judge_variables(const exact::VariablesOc& oc, const RiskPoints& risks);

inline VariablesJudgement assess_variables(const VariablesAssessRequest& request) {
    return judge_variables(request.plan.oc, request.risks);
}

struct VariablesDesignResult {
    exact::VariablesDesign design;           // the status, n, the k chosen and the interval
    std::optional<VariablesPlanEntry> plan;  // when found
    VariablesJudgement judgement;            // of the plan
    exact::FormulaPlan formula;
    std::optional<VariablesPlanEntry> formula_plan;  // when its n is within the range
    std::optional<VariablesJudgement> formula_judgement;
};

// The problem of the request, in fractions.
exact::VariablesDesignProblem variables_design_problem(const VariablesDesignRequest& request);

VariablesDesignResult design_variables(const VariablesDesignRequest& request);

}  // namespace varnoke::plan
