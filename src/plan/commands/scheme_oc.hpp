// The scheme OC command without its command line: the normal and tightened
// plans of the standard for a checked request, the switching scheme's
// long-run behaviour at each quality of the table (the chain of
// numerics/exact/schemes), its AQL, IQL and UQL, and the single plan that
// meets the scheme's two risk points (what the scheme saves).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/search/plan_search.hpp"
#include "numerics/exact/schemes/switching_scheme.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/standard.hpp"
#include "plan/requests/scheme_oc_request.hpp"

namespace varnoke::plan {

struct SchemeOcRow {
    double percent = 0.0;
    std::string level;  // "AQL of the scheme", "AQL of the table" on a level row, else empty
    exact::SchemePoint scheme;
    double pa_normal = 0.0;
    double pa_tightened = 0.0;
};

// The single plan with the scheme's two risk points: Pa >= yield at the
// scheme's AQL and Pa <= 1 - yield at its UQL, and the scheme's average
// sample per lot at the two points beside its sample.
struct EquivalentSinglePlan {
    exact::Design design;
    double scheme_asn_at_aql = 0.0;
    double scheme_asn_at_uql = 0.0;
};

struct SchemeOcResult {
    JudgedStandardPlan normal;
    JudgedStandardPlan tightened;
    exact::SchemePlans plans;  // as evaluated (a reduced plan's gap is never in the chain)
    exact::Model model;        // binomial, or Poisson above AQL 10
    exact::SwitchingRules rules;
    PercentLevels levels;  // of the scheme
    PercentAxis axis;      // to a little past the normal plan's UQL
    std::vector<SchemeOcRow> rows;
    EquivalentSinglePlan equivalent;
};

// Nothing only if the compiled-in tables are broken.
std::optional<SchemeOcResult> compute_scheme_oc(const SchemeOcRequest& request);

// The scheme at one percent.
SchemeOcRow scheme_oc_row(const SchemeOcResult& result, double percent);

}  // namespace varnoke::plan
