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

// The grid of the axis, with a row at each of `levels` after the grid rows
// of lower or equal percent (a level on a grid row names that row); or the
// percents asked.
template <class Row, class At>
std::vector<Row> table_rows(const SchemeOcRequest& request, const PercentAxis& axis,
                            std::vector<std::pair<double, std::string>> levels, At at) {
    std::vector<Row> rows;
    if (!request.at_percent.empty()) {
        for (const double p : request.at_percent)
            rows.push_back(at(p));
        return rows;
    }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t next = 0;
    const int grid_rows = axis.ticks * ROWS_PER_TICK;
    const double step = axis.tick_step / ROWS_PER_TICK;
    for (int i = 0; i <= grid_rows; ++i) {
        const double percent = std::min(i * step, axis.max);
        rows.push_back(at(percent));
        const double following = i == grid_rows ? INFINITY : std::min((i + 1) * step, axis.max);
        while (next < levels.size() && levels[next].first < following) {
            const auto& [level_at, name] = levels[next++];
            Row& last = rows.back();
            if (level_at == last.percent && last.level.empty()) {
                last.level = name;
                continue;
            }
            rows.push_back(at(level_at));
            rows.back().level = name;
        }
    }
    return rows;
}

}  // namespace

exact::SamplingPlan printed_plan(const standard::StandardPlan& plan) {
    exact::SamplingPlan out;
    for (const standard::StandardStage& s : plan.stages)
        out.stages.push_back({s.n, s.ac, s.re});
    return out;
}

SchemeWithReducedRow scheme_with_reduced_row(const SchemeOcResult& result, double percent) {
    SchemeWithReducedRow row;
    row.percent = percent;
    const double quality = percent / 100.0;
    const exact::ModelKind kind = result.model.kind;
    const exact::ReducedStep reduced = exact::reduced_step(result.plans_with_reduced.reduced, kind, quality);
    row.scheme = exact::scheme_with_reduced_point(
        exact::scheme_step(result.plans_with_reduced.normal, kind, quality),
        exact::scheme_step(result.plans_with_reduced.tightened, kind, quality), reduced, result.rules);
    row.pa_reduced = reduced.stay + reduced.reinstate;
    return row;
}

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
    const std::optional<JudgedStandardPlan> reduced = judged(request.standard, standard::Inspection::reduced);
    if (!normal || !tightened || !reduced) return std::nullopt;
    SchemeOcResult result{*normal, *tightened, {}, normal->model, {}, {}, {}, {}, {}, *reduced, {}, {}, {}};
    result.plans = {evaluated_plan(normal->plan), evaluated_plan(tightened->plan)};
    const double yield = request.standard.yield;
    const exact::LevelRoots roots =
        exact::scheme_level_roots(result.plans, result.model.kind, yield, yield, result.rules);
    result.levels =
        PercentLevels{100.0 * roots.aql.quality, 100.0 * roots.iql.quality, 100.0 * roots.uql.quality};

    const double largest_uql = std::max(result.levels.uql, normal->levels ? normal->levels->uql : 0.0);
    result.axis = percent_axis(std::max(largest_uql, 1e-9), quality_scale_limit(result.model));

    result.rows = table_rows<SchemeOcRow>(request, result.axis,
                                          {{request.standard.aql, "AQL of the table"},
                                           {result.levels.aql, "AQL of the scheme"},
                                           {result.levels.iql, "IQL of the scheme"},
                                           {result.levels.uql, "UQL of the scheme"}},
                                          [&](double percent) { return scheme_oc_row(result, percent); });

    // The scheme with reduced inspection, at the same grid.
    result.plans_with_reduced = {result.plans.normal, result.plans.tightened, printed_plan(reduced->plan)};
    const exact::LevelRoots with_reduced = exact::scheme_with_reduced_level_roots(
        result.plans_with_reduced, result.model.kind, yield, yield, result.rules);
    result.levels_with_reduced = PercentLevels{
        100.0 * with_reduced.aql.quality, 100.0 * with_reduced.iql.quality, 100.0 * with_reduced.uql.quality};
    result.rows_with_reduced = table_rows<SchemeWithReducedRow>(
        request, result.axis,
        {{request.standard.aql, "AQL of the table"},
         {result.levels_with_reduced.aql, "AQL of the scheme with reduced inspection"},
         {result.levels_with_reduced.iql, "IQL of the scheme with reduced inspection"},
         {result.levels_with_reduced.uql, "UQL of the scheme with reduced inspection"}},
        [&](double percent) { return scheme_with_reduced_row(result, percent); });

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
