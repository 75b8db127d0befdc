#include "plan/commands/scheme_oc.hpp"

#include <algorithm>
#include <cmath>

#include "plan/requests/model.hpp"

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 2;

std::optional<JudgedStandardPlan> judged(const StandardRequest& request, standard::Inspection inspection) {
    StandardRequest one = request;
    one.inspection = inspection;
    one.scheme = false;
    one.finite = false;
    const std::optional<std::vector<JudgedStandardPlan>> plans = judge_standard(one);
    if (!plans) return std::nullopt;
    return plans->front();
}

}  // namespace

SchemeOcRow scheme_oc_row(const SchemeOcResult& result, double percent) {
    SchemeOcRow row;
    row.percent = percent;
    const double quality = percent / 100.0;
    const exact::SchemeStep normal = exact::scheme_step(result.plans.normal, result.model.kind, quality);
    const exact::SchemeStep tightened =
        exact::scheme_step(result.plans.tightened, result.model.kind, quality);
    row.scheme = exact::scheme_point(normal, tightened, result.rules);
    row.pa_normal = normal.accept;
    row.pa_tightened = tightened.accept;
    return row;
}

std::optional<SchemeOcResult> compute_scheme_oc(const SchemeOcRequest& request) {
    const std::optional<JudgedStandardPlan> normal = judged(request.standard, standard::Inspection::normal);
    const std::optional<JudgedStandardPlan> tightened =
        judged(request.standard, standard::Inspection::tightened);
    if (!normal || !tightened) return std::nullopt;
    SchemeOcResult result{*normal, *tightened, {}, normal->model, {}, {}, {}, {}, {}};
    result.plans = {evaluated_plan(normal->plan), evaluated_plan(tightened->plan)};
    const double yield = request.standard.yield;
    const exact::LevelRoots roots =
        exact::scheme_level_roots(result.plans, result.model.kind, yield, yield, result.rules);
    result.levels =
        PercentLevels{100.0 * roots.aql.quality, 100.0 * roots.iql.quality, 100.0 * roots.uql.quality};

    const double largest_uql = std::max(result.levels.uql, normal->levels ? normal->levels->uql : 0.0);
    result.axis = percent_axis(std::max(largest_uql, 1e-9), quality_scale_limit(result.model));

    if (!request.at_percent.empty()) {
        for (const double p : request.at_percent)
            result.rows.push_back(scheme_oc_row(result, p));
    } else {
        // The grid, with a row at each of the scheme's levels and at the
        // table's AQL after the grid rows of lower or equal percent.
        std::vector<std::pair<double, std::string>> levels = {{request.standard.aql, "AQL of the table"},
                                                              {result.levels.aql, "AQL of the scheme"},
                                                              {result.levels.iql, "IQL of the scheme"},
                                                              {result.levels.uql, "UQL of the scheme"}};
        std::stable_sort(levels.begin(), levels.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t next = 0;
        const int grid_rows = result.axis.ticks * ROWS_PER_TICK;
        const double step = result.axis.tick_step / ROWS_PER_TICK;
        for (int i = 0; i <= grid_rows; ++i) {
            const double percent = std::min(i * step, result.axis.max);
            result.rows.push_back(scheme_oc_row(result, percent));
            const double following = i == grid_rows ? INFINITY : std::min((i + 1) * step, result.axis.max);
            while (next < levels.size() && levels[next].first < following) {
                const auto& [at, name] = levels[next++];
                SchemeOcRow& last = result.rows.back();
                // A level on a grid row names that row.
                if (at == last.percent && last.level.empty()) {
                    last.level = name;
                    continue;
                }
                result.rows.push_back(scheme_oc_row(result, at));
                result.rows.back().level = name;
            }
        }
    }

    // The single plan with the same two risk points.
    exact::DesignProblem problem;
    problem.p1 = roots.aql.quality;
    problem.p2 = roots.uql.quality;
    problem.alpha = 1.0 - yield;
    problem.beta = 1.0 - yield;
    problem.model = result.model;
    problem.stages = 1;
    result.equivalent.design = exact::design_plan(problem);
    result.equivalent.scheme_asn_at_aql =
        exact::scheme_operating_point(result.plans, result.model.kind, roots.aql.quality, result.rules).asn;
    result.equivalent.scheme_asn_at_uql =
        exact::scheme_operating_point(result.plans, result.model.kind, roots.uql.quality, result.rules).asn;
    return result;
}

}  // namespace varnoke::plan
