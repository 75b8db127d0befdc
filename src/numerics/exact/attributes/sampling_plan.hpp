// Attribute sampling plans of one or more stages, and the population models
// under which their operating characteristic is computed.
//
// Synopsis
//   Stage, SamplingPlan              a plan's stages: own sample size, cumulative ac and re
//   cumulative_sample_size(plan, k)  the total sample of the first k stages
//   broken_plan_rule(plan[, kind])   the rule a plan breaks, as a sentence, or nothing
//   lot_holds_plan(plan, lot)        whether a lot can be sampled by the plan
//   ModelKind, Model                 binomial, hypergeometric (a lot of N), Poisson
//
// Rules (broken_plan_rule): every stage n >= 1 and 0 <= ac < re; ac and re
// never fall from stage to stage; the last stage decides (re = ac + 1); ac
// below the cumulative sample, except under the Poisson model, whose count of
// nonconformities is not bounded by the sample. Before the last stage ac may be -1: no
// acceptance at that stage, as the standard's multiple tables print it (#).
//
// Accuracy: exact integer arithmetic; the total sample is checked before it
// is summed, so it cannot overflow.
//   Measured by: ctest --preset default -R SamplingPlan
//   (tests/numerics/exact/attributes/operating_characteristic_test.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnoke::exact {

// One stage: its own sample size and the cumulative acceptance and rejection
// numbers, as the standards' tables print them. After stage i the plan
// accepts when the nonconforming units found so far are at most ac, rejects
// at re or more, and otherwise takes the next stage. A stage at which the lot
// cannot be accepted (the tables' #) has ac = NO_ACCEPTANCE: no count is at
// most -1.
inline constexpr std::int64_t NO_ACCEPTANCE = -1;

struct Stage {
    std::int64_t n = 0;
    std::int64_t ac = 0;
    std::int64_t re = 0;
};

struct SamplingPlan {
    std::vector<Stage> stages;  // at least one
};

// The total sample size of the first `stages` stages (all when omitted).
std::int64_t cumulative_sample_size(const SamplingPlan& plan, std::size_t stages = SIZE_MAX);

// Which rule a plan breaks, as a sentence for a usage message, or nothing:
// n >= 1 per stage, 0 <= ac < re per stage (ac = NO_ACCEPTANCE allowed
// before the last stage), ac and re not decreasing from stage to stage,
// re = ac + 1 at the last stage, ac < cumulative n (binomial and in a lot).
std::optional<std::string> broken_plan_rule(const SamplingPlan& plan);

// Whether a lot of `lot` units can be sampled by the plan: a lot size
// within the exact library's domain (is_lot_size) and the plan's total
// sample at most the lot.
bool lot_holds_plan(const SamplingPlan& plan, std::int64_t lot);

enum class ModelKind { binomial, hypergeometric, poisson };

struct Model {
    ModelKind kind = ModelKind::binomial;
    std::int64_t lot = 0;  // hypergeometric only: the lot size N
};

// The same under a model: under the Poisson model a sample may hold any
// number of nonconformities, so ac may reach or pass the cumulative sample.
std::optional<std::string> broken_plan_rule(const SamplingPlan& plan, ModelKind kind);

}  // namespace varnoke::exact
