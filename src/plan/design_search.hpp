// The search for the smallest plan that meets two risk points, as the design
// command asks the numerics for it.
#pragma once

#include <optional>
#include <string>

#include "numerics/sampling_plan.hpp"

namespace varnoke::plan {

struct DesignSpec {
    double p1 = 0.0;     // producer's point, fraction (Poisson: nonconformities per unit)
    double p2 = 0.0;     // consumer's point
    double alpha = 0.0;  // Pa(p1) >= 1 - alpha
    double beta = 0.0;   // Pa(p2) <= beta
    Model model;
    int stages = 1;  // 1, or 2: the double plan with n2 = n1
};

struct DesignOutcome {
    std::optional<SamplingPlan> plan;
    std::string refusal;  // without a plan: why no plan can meet the request
};

DesignOutcome find_design(const DesignSpec& spec);

}  // namespace varnoke::plan
