// Fuzz target for the plan notation: the input is the plan arguments of a
// command line, one a line. Whatever they hold, read_plans either refuses them
// with a message that names the plan parameter, or gives at most MAX_PLANS
// plans that keep every rule, within the counts the commands read, whose
// notation reads back to the same plan; oc_work weighs each, and a plan cheap
// enough is evaluated: its probabilities of accepting and rejecting add up to
// one under every model, and its average sample number lies between its
// first sample and its total.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/domain.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace {

using namespace varnoke;

constexpr std::size_t MAX_INPUT = 4096;
// Plans are evaluated only below this bound of their work (oc_work's units),
// so that every input is done in milliseconds.
constexpr double EVALUATED_WORK = 20'000.0;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void check_oc(const exact::SamplingPlan& plan) {
    const std::int64_t total = exact::cumulative_sample_size(plan);
    const exact::Model models[] = {{exact::ModelKind::binomial, 0},
                                   {exact::ModelKind::poisson, 0},
                                   {exact::ModelKind::hypergeometric, total},
                                   {exact::ModelKind::hypergeometric, 3 * total + 1}};
    for (const exact::Model& model : models) {
        if (model.lot > exact::MAX_LOT) continue;
        const exact::OcWork bound = exact::oc_work(plan, model);
        FUZZ_CHECK(bound.units > 0.0 && std::isfinite(bound.units));
        if (bound.units > EVALUATED_WORK) continue;
        for (const double q : {0.0, 0.003, 0.05, 0.5, 0.97, 1.0}) {
            const exact::OperatingPoint point = exact::operating_point(plan, model, q);
            FUZZ_CHECK(point.pa >= 0.0 && point.pa <= 1.0 + 1e-12);
            FUZZ_CHECK(point.pr >= 0.0 && point.pr <= 1.0 + 1e-12);
            FUZZ_CHECK(std::fabs(point.pa + point.pr - 1.0) <= 1e-9);
            FUZZ_CHECK(point.asn >= static_cast<double>(plan.stages[0].n) * (1.0 - 1e-12));
            FUZZ_CHECK(point.asn <= static_cast<double>(total) * (1.0 + 1e-12));
            FUZZ_CHECK(point.work.units <= bound.units);
            FUZZ_CHECK(point.work.values_held <= bound.values_held);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MAX_INPUT) return -1;
    const std::vector<std::string> arguments =
        lines_of(std::string(reinterpret_cast<const char*>(data), size));
    const plan::Checked<std::vector<plan::NamedPlan>> read =
        plan::checked([&] { return plan::read_plans(arguments); });
    if (const plan::RequestError* error = std::get_if<plan::RequestError>(&read)) {
        FUZZ_CHECK(error->parameter == "plan");
        FUZZ_CHECK(!error->problem.empty());
        FUZZ_CHECK(!error->beyond_work_limit);
        return 0;
    }
    const std::vector<plan::NamedPlan>& plans = std::get<std::vector<plan::NamedPlan>>(read);
    FUZZ_CHECK(!plans.empty() && plans.size() <= plan::MAX_PLANS);
    for (const plan::NamedPlan& named : plans) {
        const exact::SamplingPlan& p = named.plan;
        FUZZ_CHECK(!exact::broken_plan_rule(p).has_value());
        for (const exact::Stage& s : p.stages)
            FUZZ_CHECK(s.n <= plan::MAX_COUNT && s.re <= plan::MAX_COUNT);
        FUZZ_CHECK(named.label == plan::plan_label(p));
        // The notation reads back to the same plan.
        const std::string notation = plan::plan_notation(p);
        const plan::NamedPlan again = plan::read_one_plan({notation});
        FUZZ_CHECK(again.plan.stages.size() == p.stages.size());
        for (std::size_t i = 0; i < p.stages.size(); ++i) {
            FUZZ_CHECK(again.plan.stages[i].n == p.stages[i].n);
            FUZZ_CHECK(again.plan.stages[i].ac == p.stages[i].ac);
            FUZZ_CHECK(again.plan.stages[i].re == p.stages[i].re);
        }
        check_oc(p);
    }
    return 0;
}
