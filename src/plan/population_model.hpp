// The population models of the companion command and what a plan does under
// each: binomial (the default), hypergeometric in a lot of N units (--lot N),
// and Poisson (--poisson). Qualities are given in percent: percent
// nonconforming, or for the Poisson model nonconformities per 100 units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "plan/plan_notation.hpp"

namespace varnoke::plan {

struct ModelInput {
    std::optional<std::string> lot;  // --lot N, as typed
    bool poisson = false;            // --poisson
};

// The model, or refuse(): --lot with --poisson, a lot size that is not a
// count of at least 1, a plan whose total sample is larger than the lot.
exact::Model read_model(const ModelInput& input, const std::vector<NamedPlan>& plans);

// "binomial", "hypergeometric", "poisson": the model's name in JSON.
const char* model_name(const exact::Model& model);

// One line that says what the model is, for the text output.
std::string model_description(const exact::Model& model);

// Where the percent axis ends at most: 100 for proportions, none for the
// Poisson model's rates.
double quality_scale_limit(const exact::Model& model);

// The plan at one quality. With a lot, the percent stands for the whole
// number of nonconforming units nearest to it, which is kept in `defectives`.
struct Evaluation {
    double percent = 0.0;
    std::optional<std::int64_t> defectives;
    exact::OperatingPoint point;
};
Evaluation evaluate(const exact::SamplingPlan& plan, const exact::Model& model, double percent);

}  // namespace varnoke::plan
