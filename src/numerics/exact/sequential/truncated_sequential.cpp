#include "numerics/exact/sequential/truncated_sequential.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

bool walkable(const SequentialPlan& plan) {
    return is_sequential_design(plan.p1, plan.alpha, plan.p2, plan.beta) && std::isfinite(plan.h1) &&
           plan.truncation >= 1;
}

}  // namespace

SequentialPoint truncated_sequential_point(const SequentialPlan& plan, double p, std::int64_t more_than) {
    if (!walkable(plan) || !is_fraction(p)) return SequentialPoint{NaN, NaN, NaN, NaN};
    SequentialPoint point;
    point.more_than = more_than < 0 ? NaN : more_than == 0 ? 1.0 : 0.0;
    const double q = 1.0 - p;
    // w[k]: the probability of count low + k, undecided so far.
    std::vector<double> w{1.0}, next;
    std::int64_t low = 0;
    point.asn = 1.0;  // the first item is always inspected
    const std::int64_t n0 = plan.truncation;
    const std::int64_t last_accepted_at_n0 = truncation_acceptance_number(plan);
    for (std::int64_t n = 1; n <= n0; ++n) {
        // One more item: counts low ... low + size.
        const std::size_t size = w.size();
        next.assign(size + 1, 0.0);
        for (std::size_t k = 0; k < size; ++k) {
            next[k] += w[k] * q;
            next[k + 1] += w[k] * p;
        }
        std::int64_t accept_to, reject_from;  // accept counts <= accept_to, reject counts >= reject_from
        if (n == n0) {
            accept_to = last_accepted_at_n0;
            reject_from = last_accepted_at_n0 + 1;
        } else {
            accept_to = acceptance_line_floor(plan, n);
            reject_from = rejection_line_ceiling(plan, n);
        }
        double undecided = 0.0;
        w.clear();
        std::int64_t new_low = -1;
        for (std::size_t k = 0; k <= size; ++k) {
            const std::int64_t d = low + static_cast<std::int64_t>(k);
            if (d <= accept_to) {
                point.pa += next[k];
            } else if (d >= reject_from) {
                point.pr += next[k];
            } else {
                if (new_low < 0) new_low = d;
                w.push_back(next[k]);
                undecided += next[k];
            }
        }
        if (w.empty()) break;
        low = new_low;
        if (n < n0) point.asn += undecided;
        if (n == more_than) point.more_than = undecided;
    }
    return point;
}

double truncated_walk_work(const SequentialPlan& plan) {
    if (!walkable(plan)) return NaN;
    // At most h1 + h2 + 1 counts lie strictly between the two numbers, and
    // at most n + 1 after n items; one more for the item's step.
    const double n0 = static_cast<double>(plan.truncation);
    return n0 * (std::min(n0, plan.h1 + plan.h2 + 1.0) + 1.0);
}

}  // namespace varnoke::exact
