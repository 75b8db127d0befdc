#include "plan/output/assess_text.hpp"

#include <algorithm>
#include <string>

#include "plan/output/level_text.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

void write_judgement_text(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                          const Judgement& j, TextOutput& out) {
    const std::string at_aql = quality_text(j.at_aql.percent, model);
    const std::string at_uql = quality_text(j.at_uql.percent, model);
    const int width = static_cast<int>(std::max(at_aql.size(), at_uql.size()));
    out.print("Probability of acceptance at the producer's point %*s: %.6f (at least %.6g: %s)\n", width,
              at_aql.c_str(), j.at_aql.point.pa, 1.0 - risks.alpha, j.meets_aql ? "met" : "NOT met");
    out.print("Probability of acceptance at the consumer's point %*s: %.6f (at most %.6g: %s)\n", width,
              at_uql.c_str(), j.at_uql.point.pa, risks.beta, j.meets_uql ? "met" : "NOT met");
    if (plan.plan.stages.size() > 1) {
        out.print("Average sample number: %.3f at the producer's point, %.3f at the consumer's\n",
                  j.at_aql.point.asn, j.at_uql.point.asn);
    }
    const auto v = [&j](double PercentLevels::*level) {
        return j.varnoke ? std::optional<double>((*j.varnoke).*level) : std::nullopt;
    };
    // The producer's point is named AQL on the command line (--aql): the
    // plan's own levels are named by their probabilities.
    const char* unit = quality_suffix(model);
    out.print("\nExact quality levels of %s:\n", plan.label.c_str());
    out.print("  quality at Pa = %.6g: %s\n", risks.acceptance_yield(),
              level_text(j.levels.aql, v(&PercentLevels::aql), model, unit).c_str());
    out.print("  quality at Pa = 0.5 (IQL): %s\n",
              level_text(j.levels.iql, v(&PercentLevels::iql), model, unit).c_str());
    out.print("  quality at Pa = %.6g: %s\n", 1.0 - risks.rejection_yield(),
              level_text(j.levels.uql, v(&PercentLevels::uql), model, unit).c_str());
}

const char* verdict_text(const Judgement& judgement) {
    if (judgement.meets_aql && judgement.meets_uql) return "The plan meets both points.";
    if (judgement.meets_aql) return "The plan does not meet the consumer's point.";
    if (judgement.meets_uql) return "The plan does not meet the producer's point.";
    return "The plan meets neither point.";
}

void write_assess_text(const AssessRequest& request, const Judgement& judgement, TextOutput& out) {
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Plan %s\n", request.plan.label.c_str());
    write_judgement_text(request.plan, request.model, request.risks, judgement, out);
    out.print("\n%s\n", verdict_text(judgement));
}

}  // namespace varnoke::plan
