// The assess command without its command line: one plan against a
// producer's and a consumer's risk point.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan/plan_levels.hpp"
#include "plan/plan_notation.hpp"
#include "plan/population_model.hpp"
#include "plan/request_error.hpp"
#include "plan/risk_points.hpp"
#include "plan/text_output.hpp"
#include "plan/varnoke_levels.hpp"

namespace varnoke::plan {

struct AssessInput {
    std::vector<std::string> plan;  // one plan, in any of its forms
    ModelInput model;
    RiskInput risks;
};

struct AssessRequest {
    NamedPlan plan;
    exact::Model model;
    RiskPoints risks;
};

Checked<AssessRequest> check_assess(const AssessInput& input);

// A plan judged at the two points, with its levels at the risks' yields.
struct Judgement {
    Evaluation at_aql;
    Evaluation at_uql;
    bool meets_aql = false;  // Pa(P1) >= 1 - alpha
    bool meets_uql = false;  // Pa(P2) <= beta
    QualityLevels levels;
    std::optional<QualityLevels> varnoke;  // single binomial plans, when varnoke_yield() has a value
};

Judgement judge(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                NumericsNotes& notes);

// The plan's entry as in curve's "plans", with "points" at P1 and P2.
nlohmann::ordered_json judged_plan_json(const NamedPlan& plan, const Judgement& judgement);
// "model", "lot", "yield", "alpha", "beta", "aql", "uql".
void add_risk_json(nlohmann::ordered_json& document, const exact::Model& model, const RiskPoints& risks);

nlohmann::ordered_json assess_document(const AssessRequest& request, const Judgement& judgement);
nlohmann::ordered_json assess_document(const AssessRequest& request, NumericsNotes& notes);

// The two points (probability, what is required, met or not) and the levels.
void write_judgement_text(const NamedPlan& plan, const exact::Model& model, const RiskPoints& risks,
                          const Judgement& judgement, TextOutput& out);
void write_assess_text(const AssessRequest& request, const Judgement& judgement, TextOutput& out);

}  // namespace varnoke::plan
