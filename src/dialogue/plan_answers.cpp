#include "dialogue/plan_answers.hpp"

#include "dialogue/answer_reading.hpp"
#include "numerics/fixed_effort/yield_range.hpp"

namespace varnoke::dialogue {

std::int32_t sample_size_in_range(std::int32_t n) {
    return n < 1 ? 1 : n;
}

std::int32_t accept_number_in_range(std::int32_t ac, std::int32_t n) {
    // n >= 1, so n - 1 cannot overflow; the upper bound comes first.
    if (ac > n - 1) ac = n - 1;
    if (ac < 0) ac = 0;
    return ac;
}

bool yield_fraction_into_range(double& yield_fraction) {
    // Strict comparisons: the limits themselves stay, without a warning.
    if (yield_fraction > fixed_effort::HIGHEST_YIELD_FRACTION)
        yield_fraction = fixed_effort::HIGHEST_YIELD_FRACTION;
    if (yield_fraction < fixed_effort::LOWEST_YIELD_FRACTION) {
        yield_fraction = fixed_effort::LOWEST_YIELD_FRACTION;
        return true;
    }
    return false;
}

namespace {

template <typename Target, typename Convert>
std::optional<Target> converted(const char* line, Convert convert) {
    Target target{};
    if (is_empty_answer(line) || !convert(line, target)) return std::nullopt;
    return target;
}

}  // namespace

ConvertedAnswers convert_plan_answers(const char* const (&lines)[3], int answered) {
    ConvertedAnswers answers;
    if (answered > 0) answers.n = converted<std::int32_t>(lines[0], convert_integer);
    if (answered > 1) answers.ac = converted<std::int32_t>(lines[1], convert_integer);
    if (answered > 2) answers.yield_fraction = converted<double>(lines[2], convert_real);
    return answers;
}

bool take_plan_answers(fixed_effort::PlanAtYield& plan, const ConvertedAnswers& answers, int answered) {
    if (answered < 1) return false;
    if (answers.n) plan.plan.n = *answers.n;
    plan.plan.n = sample_size_in_range(plan.plan.n);
    if (answered < 2) return false;
    if (answers.ac) plan.plan.ac = *answers.ac;
    plan.plan.ac = accept_number_in_range(plan.plan.ac, plan.plan.n);
    if (answered < 3) return false;
    if (answers.yield_fraction) plan.yield_fraction = *answers.yield_fraction;
    return yield_fraction_into_range(plan.yield_fraction);
}

}  // namespace varnoke::dialogue
