// The values that the commands of the special plans (sequential, chain,
// skiplot, csp) read besides the plans and the model: a sampling fraction
// f, a count of at least 1 (i, k, n), the --at percents, the yield of the
// levels and the lot size of rectifying inspection for a sample of n.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/requests/model.hpp"

namespace varnoke::plan {

// A fraction in (0, 1], decimal (0.25) or as the standards write it
// (1/4, 1/200); refuse() otherwise.
double read_sampling_fraction(const std::string& text, const std::string& parameter);

// A count of at least 1 (read_count), or refuse() naming `what`.
std::int64_t read_positive_count(const std::string& text, const std::string& parameter,
                                 const std::string& what);

// The --at list, each value a percent 0 ... 100 (Poisson: any rate from 0),
// at most MAX_AT_POINTS of them.
std::vector<double> read_at_percents(const std::string& text, const exact::Model& model);

// --yield as curve reads it: 0.75 ... 0.99, `otherwise` when not given.
double read_level_yield(const std::optional<std::string>& text, double otherwise);

// The lot size of rectifying inspection for a sample of `sample` units:
// --lot N (the model's) or --lot-size N, not both; refuse() a lot smaller
// than the sample.
std::optional<std::int64_t> read_lot_for_sample(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                std::int64_t sample);

}  // namespace varnoke::plan
