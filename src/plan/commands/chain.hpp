// The chain commands without their command line: the ChSP-1 plan's levels
// and its OC (with the plans n/0 and n/1 it lies between), AOQ and ATI at
// a quality; the design for two points.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "numerics/exact/chain/chain_sampling.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/quality_rows.hpp"
#include "plan/commands/rectifying.hpp"
#include "plan/requests/chain_request.hpp"

namespace varnoke::plan {

struct ChainValues {
    double percent = 0.0;
    exact::ChainPoint point;                     // Pa, and P(0) = Pa of n/0; P(0) + P(1) = Pa of n/1
    std::optional<RectifyingValues> rectifying;  // with the lot size: AOQ percent and ATI
};

ChainValues chain_values(const exact::ChainPlan& plan, const exact::Model& model,
                         const std::optional<std::int64_t>& lot, double percent);

// The levels of ChSP-1 (Pa = yield, 0.5, 1 - yield), in percent.
PercentLevels chain_levels(const exact::ChainPlan& plan, const exact::Model& model, double acceptance_yield,
                           double rejection_yield);

struct ChainResult {
    PercentLevels levels;
    PercentAxis axis;
};

ChainResult compute_chain(const ChainRequest& request);

void for_each_chain_row(const ChainRequest& request, const ChainResult& result,
                        const std::function<void(const QualityRow&)>& visit);

struct ChainDesignResult {
    exact::ChainDesign design;
    PercentLevels levels;  // of the plan found, at Pa = 1 - alpha, 0.5, beta
};

ChainDesignResult design_chain(const ChainDesignRequest& request);

// Why no chain plan was found, for a message: the search's own sentence,
// or for the plans between n/0 and n/1 that cannot tell the points apart,
// one that says so.
std::string chain_refusal(exact::SearchStatus status);

}  // namespace varnoke::plan
