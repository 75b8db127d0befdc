#include "plan/curve.hpp"
#include "plan/rectifying_design.hpp"

#include <algorithm>
#include <cstdio>

#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 4;

bool is_single_binomial(const NamedPlan& plan, const exact::Model& model) {
    return model.kind == exact::ModelKind::binomial && plan.plan.stages.size() == 1 &&
           plan.plan.stages[0].n <= VARNOKE_MAX_COUNT;
}

}  // namespace

Checked<CurveRequest> check_curve(const CurveInput& input) {
    try {
        CurveRequest request;
        request.plans = read_plans(input.plans);
        request.model = read_model(input.model, request.plans);
        request.rectifying_lot = read_rectifying_lot(input.model, input.lot_size, request.plans);
        if (input.yield) {
            request.yield_fraction = read_real(*input.yield, "yield");
            if (!(request.yield_fraction >= fixed_effort::LOWEST_YIELD_FRACTION &&
                  request.yield_fraction <= fixed_effort::HIGHEST_YIELD_FRACTION)) {
                refuse("yield", *input.yield, "the yield fraction is outside 0.75 ... 0.99");
            }
        }
        if (input.at) {
            request.at_percent = read_real_list(*input.at, "at");
            if (request.at_percent.size() > MAX_AT_POINTS) {
                refuse("at", "", "at most " + std::to_string(MAX_AT_POINTS) + " percents in one list");
            }
            const double limit = quality_scale_limit(request.model);
            for (const double p : request.at_percent) {
                if (!(p >= 0.0 && p <= limit)) {
                    refuse("at", *input.at,
                           request.model.kind == exact::ModelKind::poisson
                               ? std::string("every value must be at least 0")
                               : std::string("every percent must lie in 0 ... 100"));
                }
            }
        }
        return request;
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

CurveLevels curve_levels(const CurveRequest& request, NumericsNotes& notes) {
    CurveLevels result;
    double largest_uql = 0.0;
    for (const NamedPlan& plan : request.plans) {
        PlanLevels levels;
        levels.exact = plan_levels(plan.plan, request.model, request.yield_fraction, request.yield_fraction);
        if (is_single_binomial(plan, request.model)) {
            const exact::Stage& stage = plan.plan.stages[0];
            levels.varnoke =
                varnoke_levels(stage.n, stage.ac, request.yield_fraction, request.yield_fraction, notes);
        }
        largest_uql = std::max(largest_uql, levels.exact.uql);
        result.plans.push_back(levels);
    }
    // A plan that accepts nearly everything still gets an axis of some width.
    result.axis = percent_axis(std::max(largest_uql, 1e-9), quality_scale_limit(request.model));
    return result;
}

void for_each_row(const CurveRequest& request, const CurveLevels& levels,
                  const std::function<void(const CurveRow&)>& visit) {
    if (!request.at_percent.empty()) {
        for (const double p : request.at_percent)
            visit(CurveRow{p, ""});
        return;
    }
    std::vector<CurveRow> level_rows;
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const std::string& name = request.plans[j].label;
        level_rows.push_back({levels.plans[j].exact.aql, "AQL of " + name});
        level_rows.push_back({levels.plans[j].exact.iql, "IQL of " + name});
        level_rows.push_back({levels.plans[j].exact.uql, "UQL of " + name});
    }
    std::stable_sort(level_rows.begin(), level_rows.end(),
                     [](const CurveRow& a, const CurveRow& b) { return a.percent < b.percent; });
    const PercentAxis& axis = levels.axis;
    const int grid_rows = axis.ticks * ROWS_PER_TICK;
    const double step = axis.tick_step / ROWS_PER_TICK;
    std::size_t next_level = 0;
    for (int i = 0; i <= grid_rows; ++i) {
        // i * step rather than a running sum, so that the ticks fall on round values.
        const double percent = std::min(i * step, axis.max);
        while (next_level < level_rows.size() && level_rows[next_level].percent < percent) {
            visit(level_rows[next_level++]);
        }
        visit(CurveRow{percent, ""});
    }
    while (next_level < level_rows.size())
        visit(level_rows[next_level++]);
}

std::string varnoke_note(double exact, double printed_by_varnoke) {
    char exact_text[64];
    char varnoke_text[64];
    std::snprintf(exact_text, sizeof exact_text, "%.3f", exact);
    std::snprintf(varnoke_text, sizeof varnoke_text, "%.3f", printed_by_varnoke);
    if (std::string(exact_text) == varnoke_text) return "";
    return std::string("(varnoke prints ") + varnoke_text + ")";
}

}  // namespace varnoke::plan
