// What `chain` and `chain design` are asked, as typed and as checked: the
// ChSP-1 plan (n and i) under a model with the qualities of its table and
// the lot size of rectifying inspection; or the two risk points of its
// design, with i fixed if given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/exact/chain/chain_sampling.hpp"
#include "plan/requests/model.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

struct ChainInput {
    std::optional<std::string> n;
    std::optional<std::string> i;
    ModelInput model;
    std::optional<std::string> lot_size;
    std::optional<std::string> yield;
    std::optional<std::string> at;
};

struct ChainRequest {
    exact::ChainPlan plan;
    exact::Model model;
    std::optional<std::int64_t> rectifying_lot;
    double yield_fraction = 0.95;
    std::vector<double> at_percent;
};

Checked<ChainRequest> check_chain(const ChainInput& input);

struct ChainDesignInput {
    ModelInput model;
    RiskInput risks;
    std::optional<std::string> i;
};

struct ChainDesignRequest {
    exact::Model model;
    RiskPoints risks;
    std::int64_t fixed_i = 0;  // 0: the smallest i that meets both points
};

Checked<ChainDesignRequest> check_chain_design(const ChainDesignInput& input);

}  // namespace varnoke::plan
