#include "numerics/exact/variables/lot_decision.hpp"

#include <cmath>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/variables/detail/normal.hpp"
#include "numerics/exact/variables/mvu_estimate.hpp"

namespace varnoke::exact {

namespace {

// (distance)/spread, with the limits of a zero spread.
double quality_index(double distance, double spread) {
    if (spread > 0.0) return distance / spread;
    if (distance > 0.0) return detail::INFINITE;
    if (distance < 0.0) return -detail::INFINITE;
    return 0.0;
}

bool valid_inputs(const LotSample& sample, const LotLimits& limits, const LotCriterion& criterion) {
    if (!is_variables_sample_size(sample.n) || !std::isfinite(sample.mean)) return false;
    if (!(sample.spread >= 0.0 && std::isfinite(sample.spread))) return false;
    if (!limits.lower && !limits.upper) return false;
    if (limits.lower && !std::isfinite(*limits.lower)) return false;
    if (limits.upper && !std::isfinite(*limits.upper)) return false;
    if (limits.lower && limits.upper && !(*limits.lower < *limits.upper)) return false;
    if (criterion.rule == LotRule::k_method) return !(limits.lower && limits.upper) && std::isfinite(criterion.k);
    const TwoLimitRule& m = criterion.m;
    return has_estimate(sample.n, sample.sigma) && m.total >= 0.0 && m.lower >= 0.0 && m.upper >= 0.0;
}

}  // namespace

LotDecision decide_lot(const LotSample& sample, const LotLimits& limits, const LotCriterion& criterion) {
    LotDecision d;
    d.q_lower = d.q_upper = d.p_lower = d.p_upper = d.p_total = d.msd = NaN;
    if (!valid_inputs(sample, limits, criterion)) return d;
    d.valid = true;
    const bool estimates = has_estimate(sample.n, sample.sigma);
    if (limits.lower) {
        d.q_lower = quality_index(sample.mean - *limits.lower, sample.spread);
        if (estimates) d.p_lower = estimated_fraction(d.q_lower, sample.n, sample.sigma);
    }
    if (limits.upper) {
        d.q_upper = quality_index(*limits.upper - sample.mean, sample.spread);
        if (estimates) d.p_upper = estimated_fraction(d.q_upper, sample.n, sample.sigma);
    }
    if (estimates) d.p_total = (limits.lower ? d.p_lower : 0.0) + (limits.upper ? d.p_upper : 0.0);
    if (criterion.rule == LotRule::k_method) {
        d.index_met = (limits.lower ? d.q_lower : d.q_upper) >= criterion.k;
        d.accepted = d.index_met;
        return d;
    }
    const TwoLimitRule& m = criterion.m;
    const double p_lower = limits.lower ? d.p_lower : 0.0;
    const double p_upper = limits.upper ? d.p_upper : 0.0;
    d.lower_met = p_lower <= m.lower;
    d.upper_met = p_upper <= m.upper;
    d.total_met = p_lower + p_upper <= m.total;
    d.accepted = d.lower_met && d.upper_met && d.total_met;
    if (limits.lower && limits.upper)
        d.msd = maximum_standard_deviation(sample.n, sample.sigma, m) * (*limits.upper - *limits.lower);
    return d;
}

}  // namespace varnoke::exact
