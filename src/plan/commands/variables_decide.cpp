#include "plan/commands/variables_decide.hpp"

#include <cmath>

namespace varnoke::plan {

VariablesLot summarise_lot(const std::vector<double>& values) {
    VariablesLot lot;
    lot.n = static_cast<std::int64_t>(values.size());
    lot.all_equal = true;
    long double sum = 0.0L;
    for (const double x : values) {
        sum += x;
        if (x != values.front()) lot.all_equal = false;
    }
    if (lot.all_equal) {
        lot.mean = values.front();
        lot.sd = 0.0;
        return lot;
    }
    const long double mean = sum / static_cast<long double>(values.size());
    long double squares = 0.0L;
    for (const double x : values)
        squares += (x - mean) * (x - mean);
    lot.mean = static_cast<double>(mean);
    lot.sd = static_cast<double>(std::sqrt(squares / static_cast<long double>(values.size() - 1)));
    return lot;
}

VariablesDecision decide_variables(const VariablesDecideRequest& request) {
    VariablesDecision result;
    if (request.values.empty()) {
        result.lot.n = request.plan.oc.plan.n;
        result.lot.mean = *request.mean;
        result.lot.sd = request.sd;
    } else {
        result.lot = summarise_lot(request.values);
    }
    const exact::Sigma sigma = request.setting.sigma;
    result.spread = sigma == exact::Sigma::known ? *request.sigma_value : *result.lot.sd;
    const exact::LotSample sample{result.lot.n, result.lot.mean, result.spread, sigma};
    result.decision = exact::decide_lot(sample, request.limits, request.criterion);
    if (sigma == exact::Sigma::unknown && result.spread == 0.0) {
        result.notes.push_back(std::string(result.lot.all_equal ? "all measurements are equal, so " : "") +
                               "s = 0: the quality index is infinite where the mean lies inside its limit, 0 "
                               "on it and -infinite "
                               "beyond, and the estimate 0, 1/2 or 1; a gauge coarser than the spread of the "
                               "product reads so, and "
                               "the decision then says nothing about the spread: check the measurements, or "
                               "give the known sigma");
    }
    return result;
}

}  // namespace varnoke::plan
