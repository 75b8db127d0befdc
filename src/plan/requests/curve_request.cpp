#include "plan/requests/curve_request.hpp"

#include "plan/requests/value_text.hpp"
#include "plan/requests/work_limit.hpp"

namespace varnoke::plan {

namespace {

// The table's rows: the percents asked for, or the grid (at most ten ticks
// of four rows, and the end) with three level rows a plan.
double table_rows(const CurveRequest& request) {
    if (!request.at_percent.empty()) return static_cast<double>(request.at_percent.size());
    return 10 * 4 + 1 + 3 * static_cast<double>(request.plans.size());
}

// The AOQL's search: a scan and Brent's method (single plans scan 16 steps,
// others 128), or in a lot a scan of 64 steps and bisections on D.
double aoql_evaluations(const CurveRequest& request, const NamedPlan& plan) {
    if (!request.rectifying_lot) return 0.0;
    if (request.model.kind == exact::ModelKind::hypergeometric) return 256.0;
    return plan.plan.stages.size() == 1 ? 128.0 : 512.0;
}

}  // namespace

double curve_evaluations(const CurveRequest& request, const NamedPlan& plan, int pictures) {
    const double tables = plan.plan.stages.size() == 1 ? 1.0 : 2.0;
    return LEVEL_OC_EVALUATIONS + tables * table_rows(request) + aoql_evaluations(request, plan) +
           PICTURE_OC_EVALUATIONS * pictures;
}

Checked<CurveRequest> check_curve(const CurveInput& input) {
    return checked([&] {
        CurveRequest request;
        request.plans = read_plans(input.plans, plan_rules_model(input.model));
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
        refuse_work_beyond_limit(request.plans, request.model, [&](const NamedPlan& plan) {
            return curve_evaluations(request, plan, input.pictures);
        });
        return request;
    });
}

}  // namespace varnoke::plan
