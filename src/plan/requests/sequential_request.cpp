#include "plan/requests/sequential_request.hpp"

#include <cmath>

#include "numerics/exact/sequential/truncated_sequential.hpp"
#include "numerics/exact/sequential/wald_approximation.hpp"
#include "plan/requests/plan_parameters.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

std::vector<bool> read_items(const std::string& text) {
    require_value(text, "path");
    if (text.size() > MAX_PATH_ITEMS)
        refuse("path", "", "at most " + std::to_string(MAX_PATH_ITEMS) + " items in a path");
    std::vector<bool> items;
    for (const char c : text) {
        if (c != '0' && c != '1')
            refuse("path", text, "a path is a row of 0 (conforming) and 1 (nonconforming), one per item");
        items.push_back(c == '1');
    }
    return items;
}

}  // namespace

Checked<SequentialRequest> check_sequential(const SequentialInput& input) {
    return checked([&] {
        SequentialRequest request;
        request.curve = input.curve;
        request.risks = read_risk_points(input.risks);
        const RiskPoints& r = request.risks;
        request.plan = exact::sequential_plan(r.aql_percent / 100.0, r.alpha, r.uql_percent / 100.0, r.beta);
        const std::int64_t first = exact::first_decision(request.plan);
        if (input.truncation) {
            const std::int64_t n0 = read_positive_count(*input.truncation, "truncation", "the truncation");
            if (n0 < first)
                refuse("truncation", *input.truncation,
                       "the truncation is below the first possible decision (n = " + std::to_string(first) +
                           ")");
            request.plan.truncation = n0;
            request.truncation_given = true;
        } else {
            request.plan.truncation = exact::default_truncation(request.plan);
        }
        const double work = exact::truncated_walk_work(request.plan);
        if (!(request.plan.truncation > 0) || !(work <= SEQUENTIAL_WORK_LIMIT)) {
            const std::string parameter = input.truncation ? "truncation" : "uql";
            const std::string value = input.truncation ? *input.truncation : *input.risks.uql;
            const std::string walk =
                "the walk over (n, count) of this plan (n0 = " + std::to_string(request.plan.truncation) +
                ") takes too long; move the points apart or give a smaller ";
            refuse(parameter, value, walk + "--truncation", {"", walk + "truncation n0"});
        }
        if (input.at) {
            if (!input.curve) refuse("at", *input.at, "--at goes with `sequential curve`");
            request.at_percent = read_at_percents(*input.at, exact::Model{});
        }
        if (input.more_than)
            request.more_than = read_count(*input.more_than, "more-than", "the number of items");
        if (input.path && input.path_at)
            refuse("path-at", *input.path_at, "--path and --path-at exclude each other",
                   {"", "give a sample path or a quality to simulate one at, not both"});
        if (input.seed && !input.path_at)
            refuse("seed", *input.seed, "--seed goes with --path-at",
                   {"", "a seed goes with a path simulated at a quality"});
        if (input.path) request.path = read_items(*input.path);
        if (input.path_at) {
            const double p = read_real(*input.path_at, "path-at");
            if (!(p >= 0.0 && p <= 100.0))
                refuse("path-at", *input.path_at, "the percent must lie in 0 ... 100");
            request.path_at_percent = p;
        }
        if (input.seed)
            request.seed = static_cast<std::uint64_t>(read_count(*input.seed, "seed", "the seed"));
        return request;
    });
}

}  // namespace varnoke::plan
