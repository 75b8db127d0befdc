#include "plan/commands/assess.hpp"

#include "plan/commands/varnoke_levels.hpp"

namespace varnoke::plan {

Judgement judge(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks) {
    Judgement j;
    j.at_aql = evaluate(plan.plan, model, risks.aql_percent);
    j.at_uql = evaluate(plan.plan, model, risks.uql_percent);
    j.meets_aql = j.at_aql.point.pa >= 1.0 - risks.alpha;
    j.meets_uql = j.at_uql.point.pa <= risks.beta;
    j.levels = exact_percent_levels(plan.plan, model, risks.acceptance_yield(), risks.rejection_yield());
    j.varnoke = varnoke_levels_of(plan.plan, model, risks.yield, j.notes);
    return j;
}

}  // namespace varnoke::plan
