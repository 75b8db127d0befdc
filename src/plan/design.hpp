// The design command without its command line: the smallest plan that meets
// a producer's and a consumer's risk point, single or double, under any model.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "plan/assess.hpp"

namespace varnoke::plan {

struct DesignInput {
    ModelInput model;
    RiskInput risks;
    std::optional<std::string> stages;  // "1" or "2"
};

struct DesignQuery {
    exact::Model model;
    RiskPoints risks;
    int stages = 1;
};

Checked<DesignQuery> check_design(const DesignInput& input);

struct DesignResult {
    std::optional<NamedPlan> plan;
    std::string refusal;  // without a plan: why none can be given
    Judgement judgement;  // of the plan
};

DesignResult design(const DesignQuery& query, NumericsNotes& notes);

// Like assess's document, for the plan found; with no plan, "plans" is empty
// and "refusal" says why.
nlohmann::ordered_json design_document(const DesignQuery& query, const DesignResult& result);
nlohmann::ordered_json design_document(const DesignQuery& query, NumericsNotes& notes);

void write_design_text(const DesignQuery& query, const DesignResult& result, TextOutput& out);

}  // namespace varnoke::plan
