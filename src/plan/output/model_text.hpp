// The words for a model in the output: its JSON name, the line that says
// what it is, and the unit of its qualities.
#pragma once

#include <string>

#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

// "binomial", "hypergeometric", "poisson": the model's name in JSON.
const char* model_name(const exact::Model& model);

// One line that says what the model is, for the text output.
std::string model_description(const exact::Model& model);

// "percent nonconforming", or for the Poisson model "nonconformities per 100 units".
const char* quality_unit(const exact::Model& model);

// What follows a quality in a sentence: " %", or for the Poisson model " per 100 units".
const char* quality_suffix(const exact::Model& model);

// A quality given in percent as a sentence shows it, with its unit, and in a
// lot the whole number D of nonconforming units it stands for: "5.000 %",
// "1.000 % (in the lot of 50: D = 1, that is 2.000 %)", "5.000 % (in the lot
// of 100: D = 5)".
std::string quality_text(double percent, const exact::Model& model);

}  // namespace varnoke::plan
