// The bayes command without its command line: a prior Beta(a, b) on the
// process's fraction nonconforming, and
//   plan:   for each acceptance number the smallest sample whose outcome
//           d <= c gives the Bayes factor asked, with its classical OC;
//   infer:  the posterior after d nonconforming in n, its regions and Bayes
//           factors;
//   lot:    the posterior predictive of the nonconforming units in a lot of N;
//   assess: a classical plan seen through the prior: its prior predictive
//           acceptance and the regions given acceptance and rejection.
// Qualities are percent here as everywhere in the companion; the numerics
// work in fractions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "numerics/exact/bayes/bayes_plan_search.hpp"
#include "numerics/exact/bayes/beta_binomial.hpp"
#include "numerics/exact/bayes/beta_regions.hpp"
#include "numerics/exact/bayes/beta_summary.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/requests/bayes_request.hpp"

namespace varnoke::plan {

// A beta on the fraction nonconforming as the outputs show it, in percent.
struct BetaView {
    exact::BetaShape shape;
    exact::BetaRegions regions;
    double mean_percent = 0.0;
    std::optional<double> mode_percent;  // none for the uniform and the U-shaped
    double median_percent = 0.0;
    exact::BetaInterval central;                 // percent
    std::optional<exact::BetaInterval> highest;  // percent; none where there is no one interval
};

BetaView view_of(exact::BetaShape shape, const BayesPrior& prior, double level);

// Densities per percentage point at a percent, for the pictures and the
// documents: each curve's value, infinite at a pole.
struct DensityPoint {
    double percent = 0.0;
    std::vector<double> values;  // in the order of the curves
};

// The qualities of the density curves: an even grid over the axis and a fine
// one over the middle of each beta in `focus` (so that a narrow posterior
// shows), in order.
std::vector<double> density_grid(const PercentAxis& axis, const std::vector<exact::BetaShape>& focus);

struct BayesPlanRow {
    exact::BayesPlan plan;   // n, c, the posterior after d = c, its Bayes factors
    double pa_at_aql = 0.0;  // the classical (binomial) OC
    double pa_at_rql = 0.0;
    long double log_pa_prior = 0.0L;  // the prior predictive P(d <= c)
};

struct BayesPlanResult {
    exact::SearchStatus status = exact::SearchStatus::found;
    BetaView prior;
    std::vector<BayesPlanRow> rows;
    PercentAxis axis;  // of the OC picture
};

BayesPlanResult plan_bayes(const BayesPlanRequest& request);

struct BayesInference {
    BetaView prior;
    BetaView posterior;
    exact::BayesFactors log_bayes_factors;
    PercentAxis axis;
    std::vector<DensityPoint> density;  // prior, posterior
};

BayesInference infer_bayes(const BayesInferRequest& request);

struct BayesLot {
    BetaView posterior;
    exact::BayesFactors log_bayes_factors;
    std::int64_t good_at_most = 0;  // floor(AQL N)
    std::int64_t bad_above = 0;     // floor(RQL N)
    exact::LotPrediction prediction;
};

// The table of the lot's distribution has at most this many classes; outside
// it the counts hold at most LOT_TABLE_TAIL on either side.
constexpr std::size_t LOT_TABLE_CLASSES = 200;
constexpr double LOT_TABLE_TAIL = 1e-12;

BayesLot predict_bayes_lot(const BayesLotRequest& request);

// floor(percent * lot / 100), where a product within 1e-9 of a whole
// number is that number (5 % of 100 is 5, whatever the binary fractions).
std::int64_t units_at_percent(double percent, std::int64_t lot);

struct BayesAssessment {
    BetaView prior;
    exact::PlanThroughPrior through;
    exact::BayesFactors accepted_bayes_factors;  // logs
    exact::BayesFactors rejected_bayes_factors;  // logs; NaN when the plan cannot reject
    double pa_at_aql = 0.0;                      // the classical OC
    double pa_at_rql = 0.0;
    PercentAxis axis;
    std::vector<DensityPoint> density;  // prior, given accepted, given rejected
};

BayesAssessment assess_bayes(const BayesAssessRequest& request);

}  // namespace varnoke::plan
