// The standard command without its command line: the plans looked up in the
// standard's tables for a checked request, each judged (its exact AQL, IQL and
// UQL and Pa at the AQL) under the model the standard's AQL implies.
#pragma once

#include <optional>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/requests/standard_request.hpp"
#include "plan/standard/lookup.hpp"

namespace varnoke::plan {

// One plan of the scheme and what it gives.
struct JudgedStandardPlan {
    standard::StandardPlan plan;
    standard::Inspection inspection = standard::Inspection::normal;
    exact::Model model;
    std::optional<PercentLevels> levels;  // none when every unit is inspected in a finite lot
    std::optional<double> pa_at_aql;
};

// The plan of the request's inspection, or with `scheme` the normal,
// tightened and reduced plans in that order; nothing only if the
// compiled-in tables are broken (an arrow that leads to no plan).
std::optional<std::vector<JudgedStandardPlan>> judge_standard(const StandardRequest& request);

// The plan whose OC is judged. A reduced plan with Re > Ac + 1 accepts
// between the two but reinstates normal inspection; the acceptance that
// keeps reduced inspection is at <= Ac, so the plan evaluated rejects from
// Ac + 1 on.
exact::SamplingPlan evaluated_plan(const standard::StandardPlan& plan);

}  // namespace varnoke::plan
