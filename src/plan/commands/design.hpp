// The design command without its command line: the smallest plan that meets
// a producer's and a consumer's risk point (single, or double with n2 = n1,
// under any model), or the plan of least inspection for an LTPD or an AOQL.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "numerics/exact/attributes/search/least_ati_design.hpp"
#include "numerics/exact/search_status.hpp"
#include "plan/commands/assess.hpp"
#include "plan/requests/design_request.hpp"

namespace varnoke::plan {

struct TwoPointDesign {
    exact::SearchStatus status = exact::SearchStatus::found;
    std::optional<NamedPlan> plan;  // when found
    Judgement judgement;            // of the plan
};

struct LeastInspectionResult {
    exact::LeastInspectionDesign design;
    std::string label;  // the plan as plan_label() writes it, when found
};

TwoPointDesign design_two_point(const TwoPointDesignRequest& request);
LeastInspectionResult design_least_inspection(const LeastInspectionRequest& request);

}  // namespace varnoke::plan
