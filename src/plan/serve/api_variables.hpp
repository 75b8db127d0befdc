// The JSON API of plans by variables: /api/variables-curve, /assess,
// /design and /decide, one per command of `varnoke-plan variables`, with
// the command's options as parameters of the same names (plans as repeated
// `plan`, attribute plans beside them as repeated `attribute`, the switch
// `known-sigma=1`), each answering the document that the command's --json
// prints. /api/variables-decide takes the measurements as `data`: the text
// of a measurements file (one number a line, %0A between lines; a CSV text
// with `column`), which may come in several `data` parameters, joined in
// order, to pass the length bound of one value. The commands (how a query
// becomes each one's input) serve the endpoints of their CSV and pictures
// too: /api/variables-curve-csv and -pictures, /api/variables-assess-pictures
// and /api/variables-design-pictures.
#pragma once

#include <vector>

#include "plan/commands/variables_assess.hpp"
#include "plan/commands/variables_curve.hpp"
#include "plan/commands/variables_decide.hpp"
#include "plan/serve/api_command.hpp"

namespace varnoke::plan {

ApiCommand<VariablesCurveInput, VariablesCurveRequest, VariablesCurveResult> variables_curve_command();
ApiCommand<VariablesAssessInput, VariablesAssessRequest, VariablesJudgement> variables_assess_command();
ApiCommand<VariablesDesignInput, VariablesDesignRequest, VariablesDesignResult> variables_design_command();
ApiCommand<VariablesDecideInput, VariablesDecideRequest, VariablesDecision> variables_decide_command();

// Appends the four endpoints.
void add_variables_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
