// The assess command without its command line: one plan judged at a
// producer's and a consumer's risk point, with its levels at the risks'
// yields. Design judges the plan it finds the same way.
#pragma once

#include <optional>

#include "plan/commands/evaluation.hpp"
#include "plan/commands/notes.hpp"
#include "plan/requests/assess_request.hpp"

namespace varnoke::plan {

struct Judgement {
    Evaluation at_aql;
    Evaluation at_uql;
    bool meets_aql = false;  // Pa(P1) >= 1 - alpha
    bool meets_uql = false;  // Pa(P2) <= beta
    PercentLevels levels;
    std::optional<PercentLevels> varnoke;  // single binomial plans at one yield varnoke reads
    NumericsNotes notes;
};

Judgement judge(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks);

inline Judgement assess(const AssessRequest& request) {
    return judge(request.plan, request.model, request.risks);
}

}  // namespace varnoke::plan
