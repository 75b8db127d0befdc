#include "plan/commands/sequential.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "numerics/exact/falling_oc_levels.hpp"
#include "numerics/exact/sequential/truncated_sequential.hpp"

namespace varnoke::plan {

SequentialValues sequential_values(const SequentialRequest& request, double percent) {
    const double p = percent / 100.0;
    const exact::SequentialPoint exact_point =
        exact::truncated_sequential_point(request.plan, p, request.more_than ? *request.more_than : -1);
    const exact::WaldPoint wald = exact::wald_point(request.plan, p);
    return SequentialValues{percent, exact_point.pa, exact_point.asn,
                            wald.pa, wald.asn,       exact_point.more_than};
}

std::vector<bool> simulated_path(const exact::SequentialPlan& plan, double percent, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const double p = percent / 100.0;
    std::vector<bool> items;
    std::int64_t count = 0;
    for (std::int64_t n = 1; n <= plan.truncation && items.size() < MAX_PATH_ITEMS; ++n) {
        // 53 random bits as a uniform number in [0, 1): the same items on every machine.
        const bool bad = static_cast<double>(random() >> 11) * 0x1.0p-53 < p;
        items.push_back(bad);
        if (bad) ++count;
        if (n == plan.truncation || count <= exact::acceptance_line_floor(plan, n) ||
            count >= exact::rejection_line_ceiling(plan, n))
            break;
    }
    return items;
}

namespace {

std::vector<NumberRun> number_runs(const exact::SequentialPlan& plan) {
    std::vector<NumberRun> runs;
    for (std::int64_t n = 1; n <= plan.truncation; ++n) {
        const std::int64_t a = exact::acceptance_number(plan, n), r = exact::rejection_number(plan, n);
        // The truncation's row stands alone.
        if (!runs.empty() && runs.back().accept == a && runs.back().reject == r && n < plan.truncation) {
            runs.back().to = n;
        } else {
            runs.push_back(NumberRun{n, n, a, r});
        }
    }
    return runs;
}

}  // namespace

SequentialResult compute_sequential(const SequentialRequest& request) {
    const exact::SequentialPlan& plan = request.plan;
    SequentialResult result;
    result.first_acceptance = exact::first_acceptance(plan);
    result.first_rejection = exact::first_rejection(plan);
    result.wald_largest = exact::wald_largest_asn(plan);
    result.at_aql = sequential_values(request, request.risks.aql_percent);
    result.at_uql = sequential_values(request, request.risks.uql_percent);
    const exact::FallingOc pa = [&](double p) { return exact::truncated_sequential_point(plan, p).pa; };
    const exact::LevelRoots roots =
        exact::falling_oc_levels(pa, exact::Model{}, 1.0 - request.risks.alpha, 1.0 - request.risks.beta);
    result.levels =
        PercentLevels{100.0 * roots.aql.quality, 100.0 * roots.iql.quality, 100.0 * roots.uql.quality};
    result.runs = number_runs(plan);
    result.axis = percent_axis(std::max({result.levels.uql, request.risks.uql_percent, 1e-9}));
    if (request.path) {
        result.path = SequentialPath{*request.path, exact::sequential_path_decision(plan, *request.path)};
    } else if (request.path_at_percent) {
        std::vector<bool> items = simulated_path(plan, *request.path_at_percent, request.seed);
        const exact::PathOutcome outcome = exact::sequential_path_decision(plan, items);
        result.path = SequentialPath{std::move(items), outcome};
    }
    return result;
}

void for_each_sequential_row(const SequentialRequest& request, const SequentialResult& result,
                             const std::function<void(const QualityRow&)>& visit) {
    for_each_quality_row(request.at_percent, result.axis,
                         {{result.levels.aql, "AQL"}, {result.levels.iql, "IQL"}, {result.levels.uql, "UQL"}},
                         visit);
}

}  // namespace varnoke::plan
