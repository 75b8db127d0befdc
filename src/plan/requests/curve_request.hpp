// What `curve` is asked, as typed and as checked: the plans, the model, the
// yield of the levels, the qualities of the table and the lot size of
// rectifying inspection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/curtailed_asn.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/requests/model.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

constexpr double CURVE_DEFAULT_YIELD = fixed_effort::DEFAULT_YIELD_FRACTION;
constexpr std::size_t MAX_AT_POINTS = 1000;  // --at: the most percentages in one list

struct CurveInput {
    std::vector<std::string> plans;
    ModelInput model;
    std::optional<std::string> yield;      // 0.75 ... 0.99, as varnoke
    std::optional<std::string> at;         // "P,P,...": the OC at these percents instead of the grid
    std::optional<std::string> lot_size;   // --lot-size N: rectifying inspection under binomial or Poisson
    std::optional<std::string> curtailed;  // --curtailed semi|full: the ASN with curtailed inspection
    int pictures = 0;                      // the pictures to draw (the command line's --svg options)
};

struct CurveRequest {
    std::vector<NamedPlan> plans;
    exact::Model model;
    double yield_fraction = CURVE_DEFAULT_YIELD;
    std::vector<double> at_percent;  // empty: the automatic grid and the level rows
    // The lot size of rectifying inspection (--lot or --lot-size): AOQ, ATI
    // and the AOQL are given only with it.
    std::optional<std::int64_t> rectifying_lot;
    // Curtailed inspection of the last stage: the ASN with curtailment is
    // given only with it (the OC does not change).
    std::optional<exact::Curtailment> curtailed;
};

// The OC evaluations of each picture: its points, and its marks at the levels.
constexpr double PICTURE_OC_EVALUATIONS = 401 + 3;

// The OC evaluations of `plan` that curve makes for the request and
// `pictures` pictures, about: its levels, each row of the table (twice for a
// plan of several stages, whose decisions by stage are a table of their own),
// its AOQL under rectifying inspection, and each picture.
double curve_evaluations(const CurveRequest& request, const NamedPlan& plan, int pictures);

// Also refuses (beyond_work_limit) a request that would need more work than
// COMMAND_WORK_LIMIT (work_limit.hpp), its pictures counted.
Checked<CurveRequest> check_curve(const CurveInput& input);

}  // namespace varnoke::plan
