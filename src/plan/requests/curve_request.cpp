#include "plan/requests/curve_request.hpp"

#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

Checked<CurveRequest> check_curve(const CurveInput& input) {
    return checked([&] {
        CurveRequest request;
        request.plans = read_plans(input.plans);
        request.model = read_model(input.model, request.plans);
        request.rectifying_lot = read_rectifying_lot(input.model, input.lot_size, request.plans);
        if (input.yield) {
            request.yield_fraction = read_real(*input.yield, "yield");
            if (!(request.yield_fraction >= fixed_effort::LOWEST_YIELD_FRACTION &&
                  request.yield_fraction <= fixed_effort::HIGHEST_YIELD_FRACTION)) {
                refuse("yield", *input.yield, "the yield fraction is outside 0.75 ... 0.99",
                       {"", "give a yield fraction of 0.75 ... 0.99"});
            }
        }
        if (input.at) {
            request.at_percent = read_percent_list(*input.at, "at");
            if (request.at_percent.size() > MAX_AT_POINTS) {
                refuse("at", "", "at most " + std::to_string(MAX_AT_POINTS) + " percents in one list",
                       {"", "at most " + std::to_string(MAX_AT_POINTS) + " qualities in one list"});
            }
            const double limit = quality_scale_limit(request.model);
            for (const double p : request.at_percent) {
                if (!(p >= 0.0 && p <= limit)) {
                    const bool poisson = request.model.kind == exact::ModelKind::poisson;
                    refuse("at", *input.at,
                           poisson ? std::string("every value must be at least 0")
                                   : std::string("every percent must lie in 0 ... 100"),
                           {"", poisson ? "every quality must be at least 0 per 100 units"
                                        : "every quality must lie in 0 ... 100 %"});
                }
            }
        }
        if (input.curtailed) {
            if (*input.curtailed == "semi")
                request.curtailed = exact::Curtailment::semi;
            else if (*input.curtailed == "full")
                request.curtailed = exact::Curtailment::full;
            else
                refuse(
                    "curtailed", *input.curtailed,
                    input.curtailed->empty() ? "the value is empty" : "curtailed inspection is semi or full");
        }
        return request;
    });
}

}  // namespace varnoke::plan
