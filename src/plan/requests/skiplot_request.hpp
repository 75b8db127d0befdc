// What `skiplot` is asked, as typed and as checked: the reference plan
// (any plan curve reads), the sampling fraction f and the clearance number
// i of SkSP-2, the model, the yield of the levels, the qualities of the
// table and the lot size of rectifying inspection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/requests/model.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

struct SkipLotInput {
    std::vector<std::string> plans;  // the reference plan, as curve reads one
    std::optional<std::string> f;
    std::optional<std::string> i;
    ModelInput model;
    std::optional<std::string> lot_size;
    std::optional<std::string> yield;
    std::optional<std::string> at;
};

struct SkipLotRequest {
    NamedPlan reference;
    double f = 1.0;
    std::int64_t i = 1;
    exact::Model model;
    std::optional<std::int64_t> rectifying_lot;
    double yield_fraction = 0.95;
    std::vector<double> at_percent;
};

Checked<SkipLotRequest> check_skiplot(const SkipLotInput& input);

}  // namespace varnoke::plan
