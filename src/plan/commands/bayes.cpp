#include "plan/commands/bayes.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/domain.hpp"
#include "plan/commands/evaluation.hpp"

namespace varnoke::plan {

namespace {

constexpr int EVEN_SEGMENTS = 200;            // the even part of a density grid
constexpr int FOCUS_SEGMENTS = 100;           // across the middle of each beta in focus
constexpr double FOCUS_TAIL = 1e-4;           // the middle: between these quantiles
constexpr double PRIOR_QUANTILE = 0.9;        // the axis reaches the prior's quantile,
constexpr double POSTERIOR_QUANTILE = 0.999;  // the posterior's, and twice the RQL

double aql_of(const BayesPrior& prior) {
    return prior.aql_percent / 100.0;
}
double rql_of(const BayesPrior& prior) {
    return prior.rql_percent / 100.0;
}

exact::BetaInterval in_percent(exact::BetaInterval interval) {
    return exact::BetaInterval{100.0 * interval.lower, 100.0 * interval.upper};
}

// An axis that shows twice the RQL, most of the prior and nearly all of the
// posterior (the first shape is the prior).
PercentAxis axis_for(const BayesPrior& prior, const std::vector<exact::BetaShape>& shapes) {
    double top = 2.0 * prior.rql_percent;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const exact::BetaShape& s = shapes[i];
        top = std::max(top,
                       100.0 * exact::beta_quantile(s.a, s.b, i == 0 ? PRIOR_QUANTILE : POSTERIOR_QUANTILE));
    }
    return percent_axis(std::min(top, 100.0 / 1.15));
}

// Density per percentage point.
double density_percent(const exact::BetaShape& s, double percent) {
    return exact::beta_density(s.a, s.b, percent / 100.0) / 100.0;
}

exact::SamplingPlan single_plan(std::int64_t n, std::int64_t c) {
    exact::SamplingPlan plan;
    plan.stages.push_back(exact::Stage{n, c, c + 1});
    return plan;
}

double classical_pa(const exact::SamplingPlan& plan, double percent) {
    return evaluate(plan, exact::Model{}, percent).point.pa;
}

}  // namespace

BetaView view_of(exact::BetaShape shape, const BayesPrior& prior, double level) {
    BetaView view;
    view.shape = shape;
    view.regions = exact::beta_regions(shape.a, shape.b, aql_of(prior), rql_of(prior));
    view.mean_percent = 100.0 * exact::beta_mean(shape.a, shape.b);
    if (const std::optional<double> mode = exact::beta_mode(shape.a, shape.b))
        view.mode_percent = 100.0 * *mode;
    view.median_percent = 100.0 * exact::beta_quantile(shape.a, shape.b, 0.5);
    view.central = in_percent(exact::beta_central_interval(shape.a, shape.b, level));
    if (const auto highest = exact::beta_highest_density_interval(shape.a, shape.b, level))
        view.highest = in_percent(*highest);
    return view;
}

std::vector<double> density_grid(const PercentAxis& axis, const std::vector<exact::BetaShape>& focus) {
    std::vector<double> grid;
    for (int i = 0; i <= EVEN_SEGMENTS; ++i)
        grid.push_back(axis.max * i / EVEN_SEGMENTS);
    for (const exact::BetaShape& s : focus) {
        const double low = 100.0 * exact::beta_quantile(s.a, s.b, FOCUS_TAIL);
        const double high = 100.0 * exact::beta_quantile(s.a, s.b, 1.0 - FOCUS_TAIL);
        // Only a beta that fills less than half the axis needs it.
        if (!(high - low < 0.5 * axis.max)) continue;
        for (int i = 0; i <= FOCUS_SEGMENTS; ++i) {
            const double p = low + (high - low) * i / FOCUS_SEGMENTS;
            if (p >= 0.0 && p <= axis.max) grid.push_back(p);
        }
    }
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    return grid;
}

BayesPlanResult plan_bayes(const BayesPlanRequest& request) {
    const BayesPrior& prior = request.prior;
    exact::BayesPlanProblem problem;
    problem.prior = prior.shape;
    problem.aql = aql_of(prior);
    problem.rql = rql_of(prior);
    problem.log_bayes_factor = std::log(request.bayes_factor);
    problem.max_n = request.max_n;
    problem.max_c = request.max_c;
    const exact::BayesPlanSearch search = exact::bayes_plans(problem);
    BayesPlanResult result;
    result.status = search.status;
    result.prior = view_of(prior.shape, prior, BAYES_DEFAULT_LEVEL);
    for (const exact::BayesPlan& plan : search.plans) {
        BayesPlanRow row;
        row.plan = plan;
        const exact::SamplingPlan classical = single_plan(plan.n, plan.c);
        row.pa_at_aql = classical_pa(classical, prior.aql_percent);
        row.pa_at_rql = classical_pa(classical, prior.rql_percent);
        row.log_pa_prior =
            exact::plan_through_prior(plan.n, plan.c, prior.shape.a, prior.shape.b, problem.aql, problem.rql)
                .log_accept;
        result.rows.push_back(row);
    }
    result.axis = axis_for(prior, {prior.shape});
    return result;
}

BayesInference infer_bayes(const BayesInferRequest& request) {
    const BayesPrior& prior = request.prior;
    const exact::BetaShape posterior{prior.shape.a + static_cast<double>(request.d),
                                     prior.shape.b + static_cast<double>(request.n - request.d)};
    BayesInference inference;
    inference.prior = view_of(prior.shape, prior, request.level);
    inference.posterior = view_of(posterior, prior, request.level);
    inference.log_bayes_factors =
        exact::log_bayes_factors(inference.prior.regions, inference.posterior.regions);
    inference.axis = axis_for(prior, {prior.shape, posterior});
    for (const double percent : density_grid(inference.axis, {prior.shape, posterior}))
        inference.density.push_back(DensityPoint{
            percent, {density_percent(prior.shape, percent), density_percent(posterior, percent)}});
    return inference;
}

std::int64_t units_at_percent(double percent, std::int64_t lot) {
    const long double v = static_cast<long double>(percent) * static_cast<long double>(lot) / 100.0L;
    const long double whole = std::round(v);
    if (std::fabs(v - whole) <= 1e-9L * std::max(1.0L, v)) return static_cast<std::int64_t>(whole);
    return static_cast<std::int64_t>(std::floor(v));
}

BayesLot predict_bayes_lot(const BayesLotRequest& request) {
    const BayesPrior& prior = request.prior;
    const exact::BetaShape posterior{prior.shape.a + static_cast<double>(request.d),
                                     prior.shape.b + static_cast<double>(request.n - request.d)};
    BayesLot lot;
    lot.posterior = view_of(posterior, prior, BAYES_DEFAULT_LEVEL);
    lot.log_bayes_factors = exact::log_bayes_factors(
        exact::beta_regions(prior.shape.a, prior.shape.b, aql_of(prior), rql_of(prior)),
        lot.posterior.regions);
    lot.good_at_most = units_at_percent(prior.aql_percent, request.lot);
    lot.bad_above = units_at_percent(prior.rql_percent, request.lot);
    lot.prediction = exact::predict_lot(request.lot - request.n, posterior.a, posterior.b, request.d,
                                        lot.good_at_most, lot.bad_above, LOT_TABLE_CLASSES, LOT_TABLE_TAIL);
    return lot;
}

BayesAssessment assess_bayes(const BayesAssessRequest& request) {
    const BayesPrior& prior = request.prior;
    const exact::Stage& stage = request.plan.plan.stages.front();
    BayesAssessment assessment;
    assessment.prior = view_of(prior.shape, prior, BAYES_DEFAULT_LEVEL);
    assessment.through = exact::plan_through_prior(stage.n, stage.ac, prior.shape.a, prior.shape.b,
                                                   aql_of(prior), rql_of(prior));
    assessment.accepted_bayes_factors =
        exact::log_bayes_factors(assessment.prior.regions, assessment.through.accepted);
    assessment.rejected_bayes_factors =
        exact::log_bayes_factors(assessment.prior.regions, assessment.through.rejected);
    assessment.pa_at_aql = classical_pa(request.plan.plan, prior.aql_percent);
    assessment.pa_at_rql = classical_pa(request.plan.plan, prior.rql_percent);
    assessment.axis = axis_for(prior, {prior.shape});
    // Given the decision, the prior density times the OC (or 1 - OC) over the
    // probability of that decision.
    const double accept = static_cast<double>(std::exp(assessment.through.log_accept));
    const double reject = static_cast<double>(std::exp(assessment.through.log_reject));
    for (const double percent : density_grid(assessment.axis, {prior.shape})) {
        const double f = density_percent(prior.shape, percent);
        const exact::OperatingPoint oc =
            exact::operating_point(request.plan.plan, exact::ModelKind::binomial, percent / 100.0);
        assessment.density.push_back(
            DensityPoint{percent, {f, f * oc.pa / accept, reject > 0.0 ? f * oc.pr / reject : exact::NaN}});
    }
    return assessment;
}

}  // namespace varnoke::plan
