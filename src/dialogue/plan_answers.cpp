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

fixed_effort::PlanAtYield first_plan_defaults() {
    return {{100, 0}, fixed_effort::DEFAULT_YIELD_FRACTION};
}

bool take_answer(fixed_effort::PlanAtYield& plan, PlanQuestion question, const char* line) {
    const bool answered = !is_empty_answer(line);
    switch (question) {
        case PlanQuestion::sample_size:
            if (answered) convert_integer(line, plan.plan.n);
            plan.plan.n = sample_size_in_range(plan.plan.n);
            return false;
        case PlanQuestion::accept_number:
            if (answered) convert_integer(line, plan.plan.ac);
            plan.plan.ac = accept_number_in_range(plan.plan.ac, plan.plan.n);
            return false;
        case PlanQuestion::yield_fraction:
            if (answered) convert_real(line, plan.yield_fraction);
            return yield_fraction_into_range(plan.yield_fraction);
    }
    return false;
}

bool declines_more_plans(const char* line) {
    return !is_empty_answer(line) && (line[0] == 'n' || line[0] == 'N');
}

}  // namespace varnoke::dialogue
