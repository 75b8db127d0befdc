// The JSON documents of `variables assess --json` and `variables design --json`.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/commands/variables_assess.hpp"

namespace varnoke::plan {

nlohmann::ordered_json variables_assess_document(const VariablesAssessRequest& request,
                                                 const VariablesJudgement& judgement);

nlohmann::ordered_json variables_design_document(const VariablesDesignRequest& request,
                                                 const VariablesDesignResult& result);

}  // namespace varnoke::plan
