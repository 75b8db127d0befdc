#include "plan/requests/chain_request.hpp"

#include "plan/requests/curve_request.hpp"
#include "plan/requests/plan_parameters.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

exact::Model read_chain_model(const ModelInput& input, std::int64_t sample) {
    const exact::Model model = read_model(input, {});
    if (model.kind == exact::ModelKind::hypergeometric && model.lot < sample)
        refuse("lot", *input.lot,
               "the sample of " + std::to_string(sample) + " units is larger than the lot");
    return model;
}

}  // namespace

Checked<ChainRequest> check_chain(const ChainInput& input) {
    return checked([&] {
        ChainRequest request;
        if (!input.n) refuse("n", "", "the sample size --n N is required", {"", "give the sample size n"});
        if (!input.i)
            refuse("i", "", "the number of preceding samples --i I is required",
                   {"", "give the number of preceding samples i"});
        request.plan.n = read_positive_count(*input.n, "n", "the sample size");
        request.plan.i = read_positive_count(*input.i, "i", "the number of preceding samples");
        request.model = read_chain_model(input.model, request.plan.n);
        request.rectifying_lot = read_lot_for_sample(input.model, input.lot_size, request.plan.n);
        request.yield_fraction = read_level_yield(input.yield, CURVE_DEFAULT_YIELD);
        if (input.at) request.at_percent = read_at_percents(*input.at, request.model);
        return request;
    });
}

Checked<ChainDesignRequest> check_chain_design(const ChainDesignInput& input) {
    return checked([&] {
        ChainDesignRequest request;
        request.model = read_model(input.model, {});
        request.risks = read_risk_points(input.risks);
        if (input.i) request.fixed_i = read_positive_count(*input.i, "i", "the number of preceding samples");
        return request;
    });
}

}  // namespace varnoke::plan
