#include "plan/requests/work_limit.hpp"

#include <cstdio>
#include <iterator>
#include <string>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

namespace {

// "3.1e+06" past a million, else the whole number.
std::string amount(double x) {
    char text[32];
    if (x < 1e6)
        std::snprintf(text, sizeof text, "%.0f", x);
    else
        std::snprintf(text, sizeof text, "%.1e", x);
    return text;
}

std::string bytes_text(double bytes) {
    const char* units[] = {"bytes", "kB", "MB", "GB", "TB"};
    std::size_t u = 0;
    while (bytes >= 1000.0 && u + 1 < std::size(units)) {
        bytes /= 1000.0;
        ++u;
    }
    char text[48];
    std::snprintf(text, sizeof text, u == 0 ? "%.0f %s" : "%.1f %s", bytes, units[u]);
    return text;
}

}  // namespace

void refuse_work_beyond_limit(const std::vector<NamedPlan>& plans, const exact::Model& model,
                              const std::function<double(const NamedPlan&)>& evaluations) {
    double total = 0.0;
    double most = -1.0;
    const NamedPlan* costliest = nullptr;
    exact::OcWork costliest_work;
    for (const NamedPlan& plan : plans) {
        const exact::OcWork work = exact::oc_work(plan.plan, model);
        const double units = work.units * evaluations(plan);
        total += units;
        if (units > most) {
            most = units;
            costliest = &plan;
            costliest_work = work;
        }
    }
    if (!(total > COMMAND_WORK_LIMIT) || costliest == nullptr) return;
    std::string problem = "needs about " + amount(total) + " units of work";
    if (plans.size() > 1) problem += " (this plan " + amount(most) + ")";
    problem += ", beyond the limit of " + amount(COMMAND_WORK_LIMIT) + " (a few seconds), and " +
               bytes_text(8.0 * costliest_work.values_held) +
               " of memory at each quality; ask for fewer qualities or pictures, or a plan with fewer "
               "counts between the acceptance and rejection numbers of its stages";
    refuse_beyond_work_limit("plan", plan_notation(costliest->plan), problem);
}

}  // namespace varnoke::plan
