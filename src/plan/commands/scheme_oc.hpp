// The scheme OC command without its command line: the normal and tightened
// plans of the standard for a checked request, the switching scheme's
// long-run behaviour at each quality of the table (the chain of
// numerics/exact/schemes), its AQL, IQL and UQL, and the single plan that
// meets the scheme's two risk points (what the scheme saves); beside it the
// scheme with reduced inspection, entered without the limit numbers.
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

// The scheme with reduced inspection (entered after ten lots accepted on
// normal inspection, without the limit numbers) at one quality.
struct SchemeWithReducedRow {
    double percent = 0.0;
    std::string level;  // "AQL of the scheme with reduced inspection", ..., "AQL of the table", or empty
    exact::SchemeWithReducedPoint scheme;
    double pa_reduced = 0.0;  // the reduced plan's acceptance, reinstating normal inspection or not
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
    // The scheme with reduced inspection: its reduced plan as printed (with
    // its gap, which the chain reads), levels and rows (the same grid, its
    // own level rows).
    JudgedStandardPlan reduced;
    exact::SchemePlansWithReduced plans_with_reduced;
    PercentLevels levels_with_reduced;
    std::vector<SchemeWithReducedRow> rows_with_reduced;
};

// Nothing only if the compiled-in tables are broken.
std::optional<SchemeOcResult> compute_scheme_oc(const SchemeOcRequest& request);

// The scheme at one percent.
SchemeOcRow scheme_oc_row(const SchemeOcResult& result, double percent);
SchemeWithReducedRow scheme_with_reduced_row(const SchemeOcResult& result, double percent);

// The reduced plan as the chain reads it: the stages as printed.
exact::SamplingPlan printed_plan(const standard::StandardPlan& plan);

}  // namespace varnoke::plan
