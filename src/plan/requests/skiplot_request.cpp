#include "plan/requests/skiplot_request.hpp"

#include "plan/requests/curve_request.hpp"
#include "plan/requests/plan_parameters.hpp"

namespace varnoke::plan {

Checked<SkipLotRequest> check_skiplot(const SkipLotInput& input) {
    return checked([&] {
        SkipLotRequest request;
        request.reference = read_one_plan(input.plans, plan_rules_model(input.model));
        if (!input.f)
            refuse("f", "", "the sampling fraction --f F is required", {"", "give the sampling fraction f"});
        if (!input.i)
            refuse("i", "", "the clearance number --i I is required", {"", "give the clearance number i"});
        request.f = read_sampling_fraction(*input.f, "f");
        request.i = read_positive_count(*input.i, "i", "the clearance number");
        request.model = read_model(input.model, {request.reference});
        request.rectifying_lot = read_rectifying_lot(input.model, input.lot_size, {request.reference});
        request.yield_fraction = read_level_yield(input.yield, CURVE_DEFAULT_YIELD);
        if (input.at) request.at_percent = read_at_percents(*input.at, request.model);
        return request;
    });
}

}  // namespace varnoke::plan
