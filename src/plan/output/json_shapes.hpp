// The parts of the JSON documents that more than one document shares: a
// plan's stages, its levels, a point of its OC, the model, the risk points,
// the numerics' notes, and the one shape of an error.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/commands/assess.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/notes.hpp"
#include "plan/requests/percent_advice.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

// [{"n", "ac", "re"}, ...]
nlohmann::ordered_json stages_json(const exact::SamplingPlan& plan);
// {"aql", "iql", "uql"}, percent
nlohmann::ordered_json levels_json(const PercentLevels& levels);
// {"percent", "pa"}, with "defectives" in a lot and "asn" and "stages" for
// plans of several stages.
nlohmann::ordered_json point_json(const exact::SamplingPlan& plan, const Evaluation& evaluation);
// "model", and "lot" for the hypergeometric model.
void add_model_json(nlohmann::ordered_json& document, const exact::Model& model);
// "model", "lot", "yield", "alpha", "beta", "aql", "uql".
void add_risk_json(nlohmann::ordered_json& document, const exact::Model& model, const RiskPoints& risks);
// "notes": [...], when the numerics said anything.
void add_notes_json(nlohmann::ordered_json& document, const NumericsNotes& notes);
// "warnings": [...], the advice of the request's check when it has one.
void add_advice_json(nlohmann::ordered_json& document, const std::optional<PercentAdvice>& advice);
// "meets": {"aql", "uql"}: whether the plan meets the producer's and the consumer's point.
void add_meets_json(nlohmann::ordered_json& document, const Judgement& judgement);
// The plan's entry as in curve's "plans", with "points" at P1 and P2.
nlohmann::ordered_json judged_plan_json(const NamedPlan& plan, const Judgement& judgement);

// {"error": {"parameter", "value", "problem", "command_line", "field",
// "message"}}: what a request that cannot be answered gets. `parameter`,
// `value` and `problem` are the command line's, `command_line` its message
// ("--lot 40: <problem>"); `field` is the classroom page's field where the
// refusal belongs and `message` the sentence shown there, in the page's words.
nlohmann::json error_json(const RequestError& error);

}  // namespace varnoke::plan
