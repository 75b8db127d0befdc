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
// The plan's entry as in curve's "plans", with "points" at P1 and P2.
nlohmann::ordered_json judged_plan_json(const NamedPlan& plan, const Judgement& judgement);

// {"error": {"parameter", "value", "problem", "message"}}: what a request
// that cannot be answered gets. `message` is the sentence to show beside the
// parameter's field ("lot 40: <problem>", or the problem alone).
nlohmann::json error_json(const RequestError& error);

}  // namespace varnoke::plan
